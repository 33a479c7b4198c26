// Each shipped level's checklist: its steps are the level file's missions in file order, numbered
// on the objective dialog and listed on the HUD, with the points a finish line asks for (also beside
// the points readout) and the course clock on the HUD where there is a course; the HUD
// list shows only once the level runs, and ticks a step off only when it is done.
#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>

#include "content/shipped_levels.h"
#include "flow/level_checklist_script.h"
#include "flow/level_table.h"
#include "game/level_checklist.h"
#include "missions/parking_position_script.h"
#include "tests/flow/level1_fixture.h"

namespace {
const std::string kStop = "Pick up passengers at the bus stop";
const std::string kTerminal = "Park at the terminal to let the passengers off";
const std::string kPolice = "Flag down the car at the police stop";
const std::string kHotel = "Park at the hotel and hand the keys to the valet";
const std::string kValetPark = "As the valet, park the bus in the valet car park";

// What the level file asks for, read from the file itself: each piece that sets the player a task,
// in file order, and the points target beside the points where a finish line wants points.
struct ExpectedSteps {
    std::vector<std::string> steps;
    std::vector<std::string> dialog_notes;  // said under the step in the objective dialog only
    std::vector<std::string> hud_rows;  // a step of several parts says how many are done
    std::string points_target;
    bool has_course = false;  // the HUD shows the course clock beside the level clock
};

ExpectedSteps expected_steps(int level_index) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.toml", level_index + 1);
    const toml::table file = toml::parse_file((levels_folder().value() / name).string());
    const int target = static_cast<int>(level_table()[level_index].coins_target);
    ExpectedSteps expected;
    for (const toml::node& node : *file["piece"].as_array()) {
        const toml::table& piece = *node.as_table();
        const std::string kind = piece["kind"].value_or(std::string());
        const size_t steps_before = expected.steps.size();
        std::string parts;
        if (kind == "stop_bay") expected.steps.push_back(kStop);
        if (kind == "terminal_bay") expected.steps.push_back(kTerminal);
        if (kind == "police_stop") expected.steps.push_back(kPolice);
        if (kind == "hotel") expected.steps.insert(expected.steps.end(), {kHotel, kValetPark});
        if (kind == "checkpoints") {
            const toml::array* later = piece["next_gates_at_m"].as_array();
            const size_t gates = 1 + (later ? later->size() : 0);
            expected.steps.push_back("Drive through the " + std::to_string(gates) + " green gates");
            expected.has_course = true;
            parts = ": 0 of " + std::to_string(gates) + " done";
            const int clock_s = piece["clock_s"].value_or(40);
            expected.dialog_notes.resize(expected.steps.size());
            expected.dialog_notes.back() = "(" + std::to_string(clock_s) + " s on the course clock, +15 s at each gate)";
        }
        if (kind == "points_finish") {
            expected.steps.push_back("Cross the finish line with " + std::to_string(target) + " points");
            expected.points_target = "/ " + std::to_string(target);
        }
        for (size_t i = steps_before; i < expected.steps.size(); ++i) expected.hud_rows.push_back(expected.steps[i] + parts);
    }
    expected.dialog_notes.resize(expected.steps.size());
    return expected;
}

class LevelChecklistTest : public Level1Test {
protected:
    std::vector<std::string> hud_rows() {
        std::vector<std::string> rows;
        for (const Ref<UiText>& row : engine.find_first<LevelChecklistScript>()->HudRows)
            if (row->object().is_shown()) rows.push_back(row->text);
        return rows;
    }
    // Level 4 on the autopilot until its first gate is passed; the number of gates.
    size_t pass_the_first_gate_of_level_4() {
        start_level(3);
        engine.services().autopilot_on = true;
        confirm_objective();
        const SceneObject& gates = object("checkpoints");
        const size_t total = gates.child_count();
        for (int frame = 0; frame < 60 * 60 && gates.child_count() == total; ++frame) step_frames(engine, 1, kDt_s);
        return total;
    }
};

TEST_F(LevelChecklistTest, StepsAreTheLevelFilesMissionsInOrder) {
    for (int level = 0; level < kLevelCount; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        const ExpectedSteps expected = expected_steps(level);
        ASSERT_FALSE(expected.steps.empty()) << "every level sets the player a task";
        start_level(level);
        step_frames(engine, 1, kDt_s);
        std::string numbered;
        for (size_t i = 0; i < expected.steps.size(); ++i) {
            numbered += (i ? "\n" : "") + std::to_string(i + 1) + "  " + expected.steps[i];
            if (!expected.dialog_notes[i].empty()) numbered += "\n     " + expected.dialog_notes[i];
        }
        EXPECT_EQ(text_of("ChecklistSteps"), numbered);
        EXPECT_FALSE(object("ChecklistRows").is_shown()) << "behind the objective dialog";
        confirm_objective();
        step_frames(engine, 1, kDt_s);
        EXPECT_TRUE(object("ChecklistRows").is_shown());
        EXPECT_EQ(hud_rows(), expected.hud_rows);
        EXPECT_EQ(text_of("PointsTarget"), expected.points_target);
        EXPECT_EQ(object("CourseClock").is_shown(), expected.has_course);
        if (expected.has_course) {
            // Dashes until the course starts, then the time-trial clock's own time.
            run_s(2.0f);
            const SceneObject& clock = object("TimeTrialClock");
            EXPECT_EQ(text_of("CourseTimeText"), clock.is_shown() ? clock.get<Text3D>()->text : "- : --");
        }
    }
}

const std::string kMineHits = "2 mine hits end the run";

// The kinds of hazard a level file lays, each as the warning names it, in the order first laid.
std::vector<std::string> hazards_in_file(int level_index) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.toml", level_index + 1);
    const toml::table file = toml::parse_file((levels_folder().value() / name).string());
    std::vector<std::string> hazards;
    for (const toml::node& node : *file["piece"].as_array()) {
        const toml::table& piece = *node.as_table();
        const std::string kind = piece["kind"].value_or(std::string());
        std::string hazard;
        if (kind == "mine") hazard = kMineHits;
        if (kind == "hammer") hazard = "hammers";
        if (kind == "water") hazard = "water";
        if (kind == "fail_zone") hazard = piece["style"].value_or(std::string("drop")) == "drop" ? "drops" : "barriers";
        if (!hazard.empty() && std::find(hazards.begin(), hazards.end(), hazard) == hazards.end())
            hazards.push_back(hazard);
    }
    return hazards;
}

// The objective dialog warns of what ends the run before the player meets it: every kind of
// hazard the level file lays, once, in the order met, and nothing on a level without any.
TEST_F(LevelChecklistTest, TheObjectiveDialogWarnsOfEachKindOfHazardTheLevelLays) {
    for (int level = 0; level < kLevelCount; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        const std::vector<std::string> hazards = hazards_in_file(level);
        start_level(level);
        step_frames(engine, 1, kDt_s);
        const std::string warning = text_of("HazardWarning");
        if (hazards.empty()) {
            EXPECT_EQ(warning, "");
            continue;
        }
        // Mine hits, which the run survives once, are said first; then the rest in the order met.
        const bool mines = std::find(hazards.begin(), hazards.end(), kMineHits) != hazards.end();
        EXPECT_EQ(warning.rfind(mines ? "Watch out: " + kMineHits : "Watch out: ", 0), 0u) << warning;
        size_t last = 0;
        for (const std::string& hazard : hazards) {
            if (hazard == kMineHits) continue;
            const size_t at = warning.find(hazard);
            ASSERT_NE(at, std::string::npos) << hazard << " missing from: " << warning;
            EXPECT_GT(at, last) << hazard << " out of order in: " << warning;
            EXPECT_EQ(warning.find(hazard, at + 1), std::string::npos) << hazard << " said twice: " << warning;
            last = at;
        }
    }
}

TEST(HazardWarningText, MineHitsComeFirstAndTheRestEndTheRunAtOnce) {
    const LevelHazard mine{"mine", 2};
    const LevelHazard hammers{"hammers"};
    const LevelHazard water{"water"};
    const LevelHazard drops{"drops"};
    const struct {
        std::vector<LevelHazard> hazards;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{hammers}, "Watch out: hammers end the run"},
        {{hammers, water, drops}, "Watch out: hammers, water and drops end the run"},
        {{mine}, "Watch out: 2 mine hits end the run"},
        {{mine, hammers}, "Watch out: 2 mine hits end the run; hammers at once"},
        {{water, mine, hammers}, "Watch out: 2 mine hits end the run; water and hammers at once"},
    };
    for (const auto& c : cases) EXPECT_EQ(hazard_warning_text(c.hazards), c.text);
}

// The wording of one level, as a player reads it on the objective dialog.
TEST_F(LevelChecklistTest, TheGrandTourListsItsFourTasks) {
    start_level(9);
    step_frames(engine, 1, kDt_s);
    const std::string text = text_of("ChecklistSteps");
    EXPECT_EQ(text.substr(0, text.find('\n')), "1  Pick up passengers at the bus stop");
    EXPECT_NE(text.find("\n4  Cross the finish line with 2500 points"), std::string::npos) << text;
}

// Level 1: the stop is ticked when the passengers are on, not when the bus reaches the bay; the
// terminal is under way then; running out of time ticks nothing more.
TEST_F(LevelChecklistTest, AStepIsTickedWhenDoneAndNotBefore) {
    start_level(0);
    confirm_objective();
    step_frames(engine, 1, kDt_s);
    const auto& done = engine.find_first<LevelChecklistScript>()->done();
    EXPECT_EQ(done, (std::vector<bool>{false, false}));
    SceneObject& stop = engine.find_first<ParkingPositionScript>()->object();
    object("Bus 1").set_position(stop.position() + Vec3(0.0f, 0.3f, 0.0f));
    object("Bus 1").set_rotation(stop.rotation());
    run_s(1.5f);
    EXPECT_EQ(done, (std::vector<bool>{false, false})) << "parked, the passengers not on yet";
    press("OpenDoor");
    run_s(10.0f);
    EXPECT_EQ(done, (std::vector<bool>{true, false}));
    const auto& ticks = engine.find_first<LevelChecklistScript>()->HudTicks;
    EXPECT_EQ(ticks[0]->sprite, "tick");
    EXPECT_EQ(ticks[1]->sprite, "circle");
    run_s(100.0f);
    EXPECT_TRUE(is_shown("GameFailDialog"));
    EXPECT_EQ(done, (std::vector<bool>{true, false})) << "failing finishes nothing";
    EXPECT_EQ(text_of("FailStep"), "Still to do: " + kTerminal) << "the fail dialog says how far the try got";
}
}  // namespace

// A try that fails before its first step names that step; a level that never failed says nothing.
TEST_F(LevelChecklistTest, TheFailDialogNamesTheFirstStepNotDone) {
    start_level(2);
    confirm_objective();
    run_s(20.0f);
    EXPECT_EQ(text_of("FailStep"), "") << "nothing written while the level runs";
    run_s(200.0f);
    ASSERT_TRUE(is_shown("GameFailDialog"));
    EXPECT_EQ(text_of("FailStep"), "Still to do: " + kPolice);
}

// A course's gates step counts the gates passed as they are passed, and drops the count once done.
TEST_F(LevelChecklistTest, TheGatesStepCountsTheGatesPassed) {
    const size_t total = pass_the_first_gate_of_level_4();
    ASSERT_GT(total, 1u);
    const SceneObject& gates = object("checkpoints");
    step_frames(engine, 1, kDt_s);
    const std::string row = hud_rows().at(0);
    EXPECT_NE(row.find(": 1 of " + std::to_string(total) + " done"), std::string::npos) << row;
    for (int frame = 0; frame < 60 * 120 && gates.child_count() > 0; ++frame) step_frames(engine, 1, kDt_s);
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(hud_rows().at(0), "Drive through the " + std::to_string(total) + " green gates");
    EXPECT_TRUE(engine.find_first<LevelChecklistScript>()->done().at(0));
}

// A course failed part way names how many of its gates were passed, as the HUD's row did.
TEST_F(LevelChecklistTest, TheFailDialogCountsTheGatesPassedBeforeTheCourseClockRanOut) {
    const size_t total = pass_the_first_gate_of_level_4();
    engine.services().autopilot_on = false;  // the player stops after the first gate
    for (int frame = 0; frame < 60 * 120 && !is_shown("GameFailDialog"); ++frame) step_frames(engine, 1, kDt_s);
    step_frames(engine, 1, kDt_s);
    ASSERT_TRUE(is_shown("GameFailDialog"));
    EXPECT_EQ(text_of("FailStep"), "Still to do: Drive through the " + std::to_string(total) + " green gates: 1 of " +
                                       std::to_string(total) + " done");
}
