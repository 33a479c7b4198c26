// Each shipped level's checklist: its steps are the level file's missions in file order, numbered
// on the objective dialog and listed on the HUD, with the points a finish line asks for (also beside
// the points readout); the HUD
// list shows only once the level runs, and ticks a step off only when it is done.
#include "flow/level_checklist_script.h"
#include "missions/parking_position_script.h"
#include "tests/flow/level1_fixture.h"

namespace {
struct LevelSteps {
    int level_index;
    std::vector<std::string> steps;
    std::string points_target = "";  // beside the points, where the finish asks for them
};

const std::string kStop = "Pick up passengers at the bus stop";
const std::string kTerminal = "Park at the terminal to let the passengers off";
const std::string kPolice = "Flag down the car at the police stop";
const std::string kHotel = "Park at the hotel and hand the keys to the valet";
const std::string kValetPark = "As the valet, park the bus in the valet car park";

const LevelSteps kLevels[] = {
    {0, {kStop, kTerminal}},
    {1, {kStop, kTerminal}},
    {2, {kPolice, kTerminal}},
    {3, {"Drive through the 4 green gates", "Cross the finish line with 1700 points"}, "/ 1700"},
    {4, {kHotel, kValetPark}},
    {5, {"Cross the finish line with 1900 points"}, "/ 1900"},
    {6, {kStop, kPolice, kTerminal}},
    {7, {"Drive through the 7 green gates", "Cross the finish line with 2100 points"}, "/ 2100"},
    {8, {kHotel, kValetPark}},
    {9, {kStop, kPolice, "Drive through the 5 green gates", "Cross the finish line with 2500 points"}, "/ 2500"},
};

class LevelChecklistTest : public Level1Test {
protected:
    std::vector<std::string> hud_rows() {
        std::vector<std::string> rows;
        for (const Ref<UiText>& row : engine.find_first<LevelChecklistScript>()->HudRows)
            if (row->object().is_shown()) rows.push_back(row->text);
        return rows;
    }
};

TEST_F(LevelChecklistTest, StepsAreTheLevelFilesMissionsInOrder) {
    for (const LevelSteps& level : kLevels) {
        SCOPED_TRACE("level index " + std::to_string(level.level_index));
        start_level(level.level_index);
        step_frames(engine, 1, kDt_s);
        std::string numbered;
        for (size_t i = 0; i < level.steps.size(); ++i)
            numbered += (i ? "\n" : "") + std::to_string(i + 1) + "  " + level.steps[i];
        EXPECT_EQ(text_of("ChecklistSteps"), numbered);
        EXPECT_FALSE(object("ChecklistRows").is_shown()) << "behind the objective dialog";
        confirm_objective();
        step_frames(engine, 1, kDt_s);
        EXPECT_TRUE(object("ChecklistRows").is_shown());
        EXPECT_EQ(hud_rows(), level.steps);
        EXPECT_EQ(text_of("PointsTarget"), level.points_target);
    }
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
}
}  // namespace
