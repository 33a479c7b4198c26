// The pause menu and the ways out of a level: resume, restart and home from the pause, fail and
// complete dialogs, and both endings with the sound off.
#include "tests/flow/level1_fixture.h"

namespace {

TEST_F(Level1Test, PauseStopsTheClockAndResumeStartsIt) {
    start_level(0);
    confirm_objective();
    run_s(10.0f);
    press("PauseButton");
    EXPECT_TRUE(PauseMenuScript::isGamePaused);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.0f);
    EXPECT_TRUE(is_shown("PauseDialog"));
    EXPECT_EQ(plays_of(names::kButtonClick), 2);  // the objective's OK, then pause
    EXPECT_EQ(engine.scripted_ads()->interstitials_shown, 0) << "none was ready";
    const std::string held = clock();
    run_s(30.0f);
    EXPECT_EQ(clock(), held);
    press("ResumeButton");
    EXPECT_FALSE(PauseMenuScript::isGamePaused);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
    EXPECT_FALSE(is_shown("PauseDialog"));
    run_s(2.0f);
    EXPECT_NE(clock(), held);
}

TEST_F(Level1Test, ControllerPauseHoldsTheClockThroughTheTimeScaleAlone) {
    engine.scripted_ads()->interstitial_available = true;
    start_level(0);
    confirm_objective();
    run_s(5.0f);
    controller().pausebuttonclicked();
    EXPECT_TRUE(is_shown("PauseDialog"));
    EXPECT_FALSE(PauseMenuScript::isGamePaused);
    EXPECT_EQ(engine.scripted_ads()->interstitials_shown, 1);
    const std::string held = clock();
    run_s(100.0f);
    EXPECT_EQ(clock(), held);
    EXPECT_FALSE(is_shown("GameFailDialog"));
}

TEST_F(Level1Test, ThePauseButtonShowsAnInterstitialWhenOneIsReady) {
    engine.scripted_ads()->interstitial_available = true;
    start_level(0);
    confirm_objective();
    press("PauseButton");
    EXPECT_EQ(engine.scripted_ads()->interstitials_shown, 1);
    EXPECT_TRUE(PauseMenuScript::isGamePaused) << "the pause menu's own pause ran too";
    press("ResumeButton");
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
    EXPECT_FALSE(is_shown("PauseDialog"));
}

// Each way out leaves the next scene unpaused at time scale 1.
struct ExitCase {
    const char* name;
    const char* reach;   // how the dialog is reached: "pause", "fail" or "complete"
    const char* button;
    const char* scene;   // the scene loaded next
    bool sets_main;
};

class ExitTest : public Level1Test, public ::testing::WithParamInterface<ExitCase> {
protected:
    void reach(const std::string& how) {
        if (how == "pause") press("PauseButton");
        if (how == "fail") run_s(91.0f);
        if (how == "complete") controller().ShowGameComplete();
        step_frames(engine, 1, kDt_s);
    }
};

// Every stored value as "key=value" lines, less "Time", which the clock writes every frame.
std::vector<std::string> entries_but_time(Engine& engine) {
    std::vector<std::string> lines;
    for (const auto& entry : engine.store().entries())
        if (entry.key != keys::kTime)
            lines.push_back(entry.key + "=" +
                            (entry.is_float ? format_float(entry.float_value) : std::to_string(entry.int_value)));
    return lines;
}

TEST_P(ExitTest, LeavesTimeScaleOneAndTheClockUnpaused) {
    const ExitCase& c = GetParam();
    start_level(0);
    confirm_objective();
    run_s(1.0f);
    reach(c.reach);
    engine.set_time_scale(0.0f);
    const auto stored_before = entries_but_time(engine);
    press(c.button);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
    EXPECT_FALSE(PauseMenuScript::isGamePaused);
    step_frames(engine, 2, kDt_s);  // the load at the end of the first frame, the new scene's start in the second
    EXPECT_EQ(engine.scene_name(), c.scene);
    EXPECT_EQ(stored(keys::kMain), c.sets_main ? 1 : -1);
    if (std::string(c.scene) == scenes::kLevel1) {
        // A restart replays the same level from its briefing and changes nothing stored.
        EXPECT_EQ(entries_but_time(engine), stored_before);
        EXPECT_TRUE(is_shown("ObjectiveDialog"));
        EXPECT_FALSE(GameplayScript::isGameStarted);
        EXPECT_FALSE(GameplayScript::isGameComplete);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialog, ExitTest,
    ::testing::Values(ExitCase{"PauseRestart", "pause", "PauseRestartButton", scenes::kLevel1, false},
                      ExitCase{"PauseHome", "pause", "PauseHomeButton", scenes::kMainMenu1, true},
                      ExitCase{"FailRestart", "fail", "FailRestartButton", scenes::kLevel1, false},
                      ExitCase{"FailHome", "fail", "FailHomeButton", scenes::kMainMenu1, true},
                      ExitCase{"CompleteHome", "complete", "CompleteHomeButton", scenes::kMainMenu1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level1Test, FailHomeShowsAnInterstitialWhenOneIsReady) {
    engine.scripted_ads()->interstitial_available = true;
    start_level(0);
    confirm_objective();
    run_s(91.0f);
    const int before = engine.scripted_ads()->interstitials_shown;
    press("FailHomeButton");
    EXPECT_EQ(engine.scripted_ads()->interstitials_shown, before + 1);
}

// With sound off the music object is hidden, so the endings' lookup of it finds nothing: it logs
// its line, skips the stop, and the ending still plays its sound and shows its dialog.
TEST_F(Level1Test, SoundOffBothEndingsStillShowTheirDialog) {
    MainMenuScriptNew::isSoundOn = true;
    start_level(0);
    confirm_objective();
    run_s(91.0f);
    EXPECT_TRUE(is_shown("GameFailDialog"));
    EXPECT_EQ(plays_of(names::kLevelFailsound), 1);
    EXPECT_TRUE(log.has_error("\"GPSound\""));

    start_level(0);
    confirm_objective();
    controller().ShowGameComplete();
    EXPECT_TRUE(is_shown("GameCompleteDialog"));
    EXPECT_EQ(plays_of(names::kLevelCompleteSound), 1);
}

}  // namespace
