// The challenge-course pieces read and check their settings as a level file loads: a problem is
// one line at the value, and the file yields no plan.
#include <gtest/gtest.h>

#include "content/level_file.h"

namespace {

struct BadPiece {
    const char* name;
    const char* piece;    // the [[piece]] table's lines
    const char* message;  // part of the one error line
};

void PrintTo(const BadPiece& bad, std::ostream* out) { *out << bad.name; }

class BadCoursePiece : public ::testing::TestWithParam<BadPiece> {};

TEST_P(BadCoursePiece, GivesOneLineAndNoPlan) {
    // 300 m north, a bend, then 200 m east.
    const std::string text = std::string("theme = \"grass\"\n[road]\npoints = [[0, 0], [0, 300], [200, 300]]\n[[piece]]\n") +
                             GetParam().piece + "\n";
    const LevelLoad load = parse_level(text, "bad.toml");
    EXPECT_FALSE(load.plan);
    // Stops here if there is no error at all, since the next lines call front() on the list.
    // Asking for exactly one also rules out follow-on errors from the same bad setting.
    ASSERT_EQ(load.errors.size(), 1u) << ::testing::PrintToString(load.error_lines());
    EXPECT_NE(load.error_lines().front().find(GetParam().message), std::string::npos) << load.error_lines().front();
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(load.error_lines().front().rfind("bad.toml:", 0), 0u);
}

// The road is 500 m long with its corner at 300 m, and the rows are set against that: a gate at
// 600 m lies past the end, and 150 after 200 runs backwards. A bend takes room on both sides of
// its corner, so coins from 260 m, a mine at 275 m and a hammer at 320 m are all refused. The
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pieces, BadCoursePiece,
    ::testing::Values(
        BadPiece{"gates_out_of_order", "kind = \"checkpoints\"\nat_m = 100\nnext_gates_at_m = [200, 150]", "driving order"},
        BadPiece{"gate_past_the_road", "kind = \"checkpoints\"\nat_m = 100\nnext_gates_at_m = [600]", "next_gates_at_m"},
        BadPiece{"clock_too_short", "kind = \"checkpoints\"\nat_m = 100\nclock_s = 1", "clock_s"},
        BadPiece{"coin_row_past_the_end", "kind = \"coins\"\nat_m = 480\ncount = 10", "past the end of the road"},
        BadPiece{"coins_into_a_bend", "kind = \"coins\"\nat_m = 260\ncount = 3", "runs into a bend between 260 and 276 m"},
        BadPiece{"mine_swerve_into_a_bend", "kind = \"mine\"\nat_m = 275", "runs into a bend"},
        BadPiece{"hammer_wait_at_a_bend", "kind = \"hammer\"\nat_m = 320\nside = \"middle\"", "runs into a bend"},
        BadPiece{"no_coins", "kind = \"coins\"\nat_m = 20\ncount = 0", "count"},
        BadPiece{"hammer_too_quick_to_time", "kind = \"hammer\"\nat_m = 100\nperiod_s = 4", "period_s"},
        BadPiece{"unknown_fail_zone_style", "kind = \"fail_zone\"\nat_m = 100\nstyle = \"lava\"", "style"},
        BadPiece{"mine_with_a_typo", "kind = \"mine\"\nat_m = 100\navoidd = false", "avoidd"},
        BadPiece{"water_too_small", "kind = \"water\"\nat_m = 100\nacross_m = 1", "across_m"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
