// The hotel piece in a level file: its one setting checked where it stands, and the autopilot's
// steps through the run in the order a player takes them.
#include <gtest/gtest.h>

#include "content/hotel_parts.h"
#include "content/level_file.h"
#include "game/guide_target.h"
#include "tests/support/test_support.h"

namespace {

// A straight road of 400 m.
constexpr const char* kHead = "theme = \"grass\"\n[road]\npoints = [[0, 0], [0, 400]]\n";

struct BadHotel {
    const char* what;
    const char* piece;
    const char* line;
};

void PrintTo(const BadHotel& bad, std::ostream* out) { *out << bad.what; }

const BadHotel kBadHotels[] = {
    {"no car park", "[[piece]]\nkind = \"hotel\"\nat_m = 100\n",
     "t.toml:4:1: piece[0].car_park_at_m: missing (a number from 0 to 400)"},
    {"car park too close", "[[piece]]\nkind = \"hotel\"\nat_m = 100\ncar_park_at_m = 150\n",
     "t.toml:7:17: piece[0].car_park_at_m: must lie at least 90 m past the hotel"},
    {"car park beyond the road", "[[piece]]\nkind = \"hotel\"\nat_m = 100\ncar_park_at_m = 450\n",
     "t.toml:7:17: piece[0].car_park_at_m: 450 is out of range (0 to 400)"},
};

class BadHotelPiece : public ::testing::TestWithParam<BadHotel> {};

TEST_P(BadHotelPiece, GivesOneLineAtTheValue) {
    const LevelLoad load = parse_level(std::string(kHead) + GetParam().piece, "t.toml");
    EXPECT_FALSE(load.plan);
    ASSERT_EQ(load.errors.size(), 1u) << ::testing::PrintToString(load.error_lines());
    EXPECT_EQ(load.error_lines().front(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Problems, BadHotelPiece, ::testing::ValuesIn(kBadHotels), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Park, confirm, get out, meet the valet, get in as the valet, then park again further on.
TEST(HotelPiece, TheAutopilotPressesTheRunsButtonsInTheOrderAPlayerDoes) {
    const LevelLoad load = parse_level(std::string(kHead) + "[[piece]]\nkind = \"hotel\"\nat_m = 100\ncar_park_at_m = 300\n",
                                       "t.toml");
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    Engine engine;
    SceneObject& root = build_level(engine, nullptr, *load.plan, "Level");
    const AutopilotRoute* route = root.get<AutopilotRoute>();
    ASSERT_NE(route, nullptr);
    std::vector<std::string> presses;
    for (const RouteStep& step : route->steps)
        if (!step.press.empty()) presses.push_back(step.press);
    EXPECT_EQ(presses, (std::vector<std::string>{kHotelOkButton, kExitCarButton, kValetOkButton, kEnterCarButton}));
    const auto final_stop = std::find_if(route->steps.begin(), route->steps.end(),
                                         [](const RouteStep& step) { return step.press.empty() && step.stop_s > 0.0f; });
    ASSERT_NE(final_stop, route->steps.end());
    EXPECT_NEAR(final_stop->point.z, 300.0f, 0.5f) << "the last stop is the final bay";
}

// The guide points at the two bays the run marks, never at the run's root at the level's origin.
TEST(HotelPiece, TheGuidesGoalsAreTheHotelBayAndTheFinalBay) {
    const LevelLoad load = parse_level(std::string(kHead) + "[[piece]]\nkind = \"hotel\"\nat_m = 100\ncar_park_at_m = 300\n",
                                       "t.toml");
    ASSERT_TRUE(load.plan);
    Engine engine;
    SceneObject& root = build_level(engine, nullptr, *load.plan, "Level");
    std::vector<float> goal_z;
    engine.for_each_object([&](SceneObject& object) {
        if (object.get<GuideTarget>() && root.is_ancestor_of(object)) goal_z.push_back(object.position().z);
    });
    ASSERT_EQ(goal_z.size(), 2u);
    EXPECT_NEAR(goal_z[0], 100.0f, 0.5f);
    EXPECT_NEAR(goal_z[1], 300.0f, 0.5f);
}

}  // namespace
