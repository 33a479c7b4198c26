// Every shipped level that has a mission is finished by the autopilot alone, with every bus,
// inside the level's time limit and with three stars and ten seconds to spare over the three-star
// time, so a player following the same guidance has room, and with every mine still lying where
// it was laid (a bus that hit one before the demo took over would not survive a second): a
// runner script per level and bus through the real binary. Levels that only have their road so far are left out until their
// pieces arrive.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include "content/shipped_levels.h"
#include "flow/level_table.h"
#include "game/game_keys.h"
#include "tests/support/test_support.h"

namespace {
constexpr float kSpareOverThreeStars_s = 10.0f;

// The time left on the clock at completion, from the controller's "level : N Time : T" line.
float time_left_s(const std::string& output) {
    std::smatch found;
    static const std::regex kTimeLine("level : [0-9]+ Time : ([0-9.]+)");
    return std::regex_search(output, found, kTimeLine) ? std::stof(found[1].str()) : -1.0f;
}

struct LevelAndBus {
    int level_index;
    int bus_number;
};

bool has_mission(int level_index) {
    const LevelLoad& load = shipped_levels()[level_index];
    if (!load.plan) return false;
    for (const LevelPiece& piece : load.plan->pieces)
        if (piece.plan.is_mission) return true;
    return false;
}

int mines_laid(int level_index) {
    int mines = 0;
    for (const LevelPiece& piece : shipped_levels()[level_index].plan->pieces) mines += piece.kind == "mine" ? 1 : 0;
    return mines;
}

// The mines still in the scene, from its "print tree" listing.
int mines_left(const std::string& output) {
    static const std::regex kMineLine("\n *Mine \\[mine\\]");
    return static_cast<int>(std::distance(std::sregex_iterator(output.begin(), output.end(), kMineLine), std::sregex_iterator()));
}

std::vector<LevelAndBus> levels_with_missions() {
    std::vector<LevelAndBus> runs;
    for (int level = 0; level < kLevelCount; ++level)
        if (has_mission(level))
            for (int bus = 1; bus <= kBusCount; ++bus) runs.push_back({level, bus});
    return runs;
}

class AutopilotFinishes : public ::testing::TestWithParam<LevelAndBus> {};

TEST_P(AutopilotFinishes, WithThreeStarsAndTimeToSpare) {
    const auto [level, bus] = GetParam();
    TempDir dir;
    const std::string script = dir.file("script.txt");
    std::ofstream(script) << "set-int CurrentLevel " << level << "\nset-int SelectedBus " << bus
                          << "\nframes 2\nautopilot on\npress OkButton\nuntil-log \"here Web are current level\" "
                          << level_table()[level].level_time_s << "\nframes 2\nprint texts\nprint store\nprint tree\n";
    std::string output;
    FILE* pipe = popen((std::string(BUSDRIVE_BINARY) + " --headless --scene Level1 --script " + script + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    ASSERT_EQ(pipe ? pclose(pipe) : -1, 0) << output;
    EXPECT_NE(output.find("text GameCompleteDialog Heading: Level Complete"), std::string::npos) << output;
    const std::string stars = "store " + keys::level_stars(level + 1) + " int 3";
    EXPECT_NE(output.find(stars), std::string::npos) << "three stars";
    EXPECT_GE(time_left_s(output), level_table()[level].star1_s + kSpareOverThreeStars_s) << "time left at the end";
    EXPECT_EQ(mines_left(output), mines_laid(level)) << "the autopilot passes every mine";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutopilotFinishes, ::testing::ValuesIn(levels_with_missions()),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level_index + 1) + "Bus" +
                                    std::to_string(info.param.bus_number);
                         });

}  // namespace
