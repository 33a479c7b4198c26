// The course clock of the shipped checkpoint levels starts with its course: behind the objective
// dialog the level stays in its briefing for longer than every clock, and once the course is
// under way (after OK, and on level 10 after the police stop that comes first) its clock starts
// from its full time.
#include "courses/time_trial_script.h"
#include "platform/services.h"
#include "tests/flow/level1_fixture.h"

namespace {

class CourseClockStart : public Level1Test, public ::testing::WithParamInterface<int> {};

TEST_P(CourseClockStart, WaitsForTheBriefingAndThenStartsFromItsFullTime) {
    start_level(GetParam());
    TimeTrialScript* clock = nullptr;
    engine.for_each_object([&](SceneObject& object) {
        if (auto* found = object.get<TimeTrialScript>()) clock = found;
    });
    ASSERT_NE(clock, nullptr);
    run_s(300.0f);
    EXPECT_FALSE(clock->has_started());
    EXPECT_FALSE(GameplayScript::isGameStarted);
    EXPECT_FALSE(GameplayScript::isGameComplete) << "no time-out behind the objective dialog";
    EXPECT_TRUE(is_shown("ObjectiveDialog"));

    engine.services().autopilot_on = true;
    confirm_objective();
    for (int frame = 0; frame < 60 * 150 && !clock->has_started(); ++frame) step_frames(engine, 1, kDt_s);
    ASSERT_TRUE(clock->has_started());
    EXPECT_NEAR(TimeTrialScript::currenttime, clock->leveltime - kDt_s, 1e-4f) << "its full time, one frame counted";
    EXPECT_FALSE(GameplayScript::isGameComplete);
}

// The course clock running out fails the level with the level clock still running, and the fail
// dialog says which clock it was.
TEST_F(Level1Test, TheCourseClockRunningOutSaysSoOnTheFailDialog) {
    start_level(3);
    confirm_objective();  // the bus stands still at the start: no gate adds time
    for (int frame = 0; frame < 60 * 120 && !is_shown("GameFailDialog"); ++frame) step_frames(engine, 1, kDt_s);
    ASSERT_TRUE(is_shown("GameFailDialog"));
    step_frames(engine, 1, kDt_s);  // the dialog's own start writes the reason
    EXPECT_GT(controller().time_left_s(), 0.0f) << "the level clock had time left";
    EXPECT_EQ(text_of("FailMessage"), "The course clock ran out!");
}

INSTANTIATE_TEST_SUITE_P(CheckpointLevels, CourseClockStart, ::testing::Values(3, 7, 9),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
