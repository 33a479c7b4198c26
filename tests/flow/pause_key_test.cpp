// The pause key and the window's focus loss pause a running level through its pause menu.
#include "flow/pause_key_script.h"
#include "tests/flow/level1_fixture.h"

namespace {

TEST_F(Level1Test, PauseKeyPausesARunningLevelAndResumesIt) {
    start_level(0);
    engine.services().press_key(Key::pause);
    step_frames(engine, 1);
    EXPECT_FALSE(PauseMenuScript::isGamePaused) << "nothing to pause behind the objective dialog";

    confirm_objective();
    step_frames(engine, 1);
    // Either key is a toggle: the first press pauses and the second resumes, each taking effect in
    // the next frame. Frames must go on handling keys at time scale 0, or the second press could
    // not resume.
    for (Key key : {Key::pause, Key::escape}) {
        engine.services().press_key(key);
        step_frames(engine, 1);
        EXPECT_TRUE(PauseMenuScript::isGamePaused);
        EXPECT_EQ(engine.time().time_scale, 0.0f);
        EXPECT_TRUE(is_shown("PauseDialog"));
        engine.services().press_key(key);
        step_frames(engine, 1);
        EXPECT_FALSE(PauseMenuScript::isGamePaused);
        EXPECT_EQ(engine.time().time_scale, 1.0f);
    }
}

// Covers three states in turn: still in the briefing, running, and already paused.
TEST_F(Level1Test, LosingFocusPausesOnlyARunningUnpausedLevel) {
    start_level(0);
    pause_running_level(engine);
    EXPECT_FALSE(PauseMenuScript::isGamePaused);
    confirm_objective();
    pause_running_level(engine);
    EXPECT_TRUE(PauseMenuScript::isGamePaused);
    // Pausing plays a click, so an unchanged count shows that the second focus loss did not go
    // through the pause again.
    const int clicks = plays_of("buttonclick");
    pause_running_level(engine);
    EXPECT_EQ(plays_of("buttonclick"), clicks) << "a second focus loss does nothing";
}

}  // namespace
