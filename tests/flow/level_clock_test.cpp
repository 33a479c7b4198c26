// The running clock and the ways a level ends: the time-out, and the two timed endings whose
// steps come 2, 2.3 and 2.6 s after they begin and stand still while the game is paused.
#include "game/fail_reason.h"
#include "platform/physics.h"
#include "tests/flow/level1_fixture.h"

namespace {

TEST_F(Level1Test, TimeOutShowsTheFailDialogOnce) {
    start_level(0);
    confirm_objective();
    run_s(89.9f);
    EXPECT_FALSE(is_shown("GameFailDialog"));
    run_s(0.2f);
    EXPECT_TRUE(is_shown("GameFailDialog"));
    EXPECT_EQ(clock(), "0 : 00");
    EXPECT_TRUE(GameplayScript::isGameComplete);
    EXPECT_FALSE(is_shown("AccelerateButton"));
    run_s(10.0f);
    EXPECT_EQ(plays_of(names::kLevelFailsound), 1);
}

TEST_F(Level1Test, PausedClockNeitherCountsNorTimesOut) {
    start_level(0);
    confirm_objective();
    run_s(89.0f);
    PauseMenuScript::isGamePaused = true;  // the flag alone holds the clock, even at time scale 1
    const std::string held = clock();
    run_s(5.0f);
    EXPECT_EQ(clock(), held);
    EXPECT_FALSE(is_shown("GameFailDialog"));
    PauseMenuScript::isGamePaused = false;
    run_s(1.1f);
    EXPECT_TRUE(is_shown("GameFailDialog"));
}

// What a timed ending has done so far, looked at between its steps.
struct EndingState {
    bool banner;        // the ending's banner text enabled
    int adverts;        // interstitials shown
    bool please_wait;   // the waiting image enabled and its indicator shown
    bool dialog;        // the result dialog shown
};

struct EndingCase {
    const char* operation;
    const char* banner;
    const char* dialog;
};

class TimedEndingTest : public Level1Test, public ::testing::WithParamInterface<EndingCase> {
protected:
    EndingState state() {
        const EndingCase& c = GetParam();
        SceneObject& wait = object(names::kPleaseWait);
        return {object(c.banner).get<UiText>()->is_enabled(), engine.scripted_ads()->interstitials_shown,
                wait.get<UiImage>()->is_enabled() && wait.child(0)->is_shown_self(), is_shown(c.dialog)};
    }
    void begin_ending() {
        engine.scripted_ads()->interstitial_available = true;
        start_level(0);
        confirm_objective();
        run_s(1.0f);
        controller().kind().find_operation(GetParam().operation)->run(controller(), 0);
    }
};

TEST_P(TimedEndingTest, RunsItsStepsAtTwoTwoPointThreeAndTwoPointSixSeconds) {
    begin_ending();
    struct Checkpoint {
        float after_s;
        EndingState expected;
    };
    const Checkpoint timeline[] = {
        {1.9f, {true, 0, false, false}},
        {2.1f, {false, 1, false, false}},
        {2.4f, {false, 1, true, false}},
        {2.7f, {false, 1, false, true}},
    };
    float elapsed_s = 0.0f;
    for (const Checkpoint& point : timeline) {
        run_s(point.after_s - elapsed_s);
        elapsed_s = point.after_s;
        const EndingState now = state();
        EXPECT_EQ(now.banner, point.expected.banner) << point.after_s;
        EXPECT_EQ(now.adverts, point.expected.adverts) << point.after_s;
        EXPECT_EQ(now.please_wait, point.expected.please_wait) << point.after_s;
        EXPECT_EQ(now.dialog, point.expected.dialog) << point.after_s;
    }
}

TEST_P(TimedEndingTest, PauseHoldsTheEndingUntilResume) {
    begin_ending();
    run_s(1.0f);
    press("PauseButton");
    const int after_pause = state().adverts;  // the pause's own advert
    run_s(10.0f);
    EXPECT_TRUE(state().banner);
    EXPECT_FALSE(state().dialog);
    press("ResumeButton");
    run_s(1.2f);
    EXPECT_EQ(state().adverts, after_pause + 1);
    run_s(0.5f);
    EXPECT_TRUE(state().dialog);
}

INSTANTIATE_TEST_SUITE_P(BothEndings, TimedEndingTest,
                         ::testing::Values(EndingCase{"GameCompleteForAdsCalling", "LevelEnd", "GameCompleteDialog"},
                                           EndingCase{"GameFailForAdsCalling", "LevelFailed", "GameFailDialog"}),
                         [](const auto& info) { return std::string(info.param.operation); });

// The clock stops as the ending begins: the stars are for the time left when the player finished,
// not 2.6 s later, and the dialog shows that time.
TEST_F(Level1Test, SuccessfulTimedEndingFreezesTheBusAndScoresTheTimeLeftWhenItBegins) {
    start_level(0);
    confirm_objective();
    run_s(28.0f);  // 62 s left: three stars; 59.4 s had the clock run on through the ending
    const std::string at_finish = clock();
    controller().GameCompleteForAdsCalling();
    EXPECT_TRUE(object("Bus 1").get_in_children<RigidBody>()->is_kinematic());
    run_s(2.7f);
    EXPECT_EQ(stored(keys::level_stars(1)), 3);
    EXPECT_EQ(clock(), at_finish);
}

// Finished with a second left, the level completes: the clock cannot run out under the ending's
// banner and show the fail dialog before the complete one.
TEST_F(Level1Test, AnEndingBegunWithTimeLeftCannotTimeOut) {
    for (const bool completes : {true, false}) {
        start_level(0);
        confirm_objective();
        run_s(89.0f);
        if (completes) controller().GameCompleteForAdsCalling();
        else controller().GameFailForAdsCalling();
        const char* ending = completes ? "complete" : "failed";
        run_s(1.2f);
        EXPECT_FALSE(is_shown("GameFailDialog")) << ending << ": no time-out under the banner";
        run_s(2.0f);
        EXPECT_EQ(is_shown("GameCompleteDialog"), completes) << ending;
        EXPECT_EQ(is_shown("GameFailDialog"), !completes) << ending;
        EXPECT_NE(controller().fail_reason(), FailReason::time_up) << ending;
    }
}

TEST_F(Level1Test, TheFailDialogSaysWhyTheLevelFailed) {
    start_level(0);
    confirm_objective();
    run_s(91.0f);
    EXPECT_EQ(text_of("FailMessage"), "Time is up!");

    start_level(0);  // a hazard names its own reason; a new level forgets the last one
    EXPECT_EQ(controller().fail_reason(), FailReason::none);
    confirm_objective();
    controller().fail_now(FailReason::mine);
    step_frames(engine, 1);
    EXPECT_EQ(text_of("FailMessage"), "A mine blew up the bus");
}

TEST_F(Level1Test, TheClockStandsStillOnceTheLevelIsCompleteOrFailed) {
    for (const bool complete : {true, false}) {
        start_level(0);
        confirm_objective();
        run_s(40.0f);
        const std::string at_end = clock();
        if (complete) controller().ShowGameComplete();
        else controller().ShowGameOver();
        run_s(5.0f);
        EXPECT_EQ(clock(), at_end) << (complete ? "complete" : "failed");
    }
}

}  // namespace
