// The demo key's autopilot drives a running level only, through every moment its driving
// controls are down, and never into the next visit; the --autopilot demo reads the objective
// first, as a player does, and plays with the level clock running.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/gameplay_script.h"
#include "platform/window/demo_autopilot.h"
#include "tests/window/menu_window_fixture.h"

namespace {
TEST(DemoAutopilot, DrivesOnlyWhileALevelRunsInTheSameScene) {
    PlatformServices services;
    DemoAutopilot demo;
    demo.toggle(services, "Level1");
    EXPECT_FALSE(services.autopilot_on) << "behind the objective dialog the key does nothing";

    services.level_running = true;
    services.driving_controls_up = true;
    demo.toggle(services, "Level1");
    EXPECT_TRUE(services.autopilot_on);
    services.driving_controls_up = false;  // parked at the hotel, or on foot
    demo.update(services, "Level1");
    EXPECT_TRUE(services.autopilot_on) << "hidden driving controls leave it on";
    demo.toggle(services, "Level1");
    EXPECT_FALSE(services.autopilot_on) << "the key turns it off again";
    demo.toggle(services, "Level1");
    EXPECT_TRUE(services.autopilot_on) << "and on again, with the controls still down";

    services.level_running = false;  // the level ended
    demo.update(services, "Level1");
    EXPECT_FALSE(services.autopilot_on);

    services.level_running = true;
    demo.toggle(services, "Level1");
    demo.update(services, "MainMenu 1");  // home from the pause menu
    EXPECT_FALSE(services.autopilot_on);
}

TEST(DemoAutopilot, LeavesAnAutopilotItDidNotStartAlone) {
    PlatformServices services;
    services.autopilot_on = true;  // the runner's or the --autopilot demo's
    DemoAutopilot demo;
    demo.update(services, "Level1");
    demo.update(services, "MainMenu 1");
    EXPECT_TRUE(services.autopilot_on);
}
TEST(DemoAutopilot, ArmedItComesOnForEveryRunningLevelUntilTheKeyTurnsItOff) {
    PlatformServices services;
    DemoAutopilot demo;
    demo.arm("OkButton");
    demo.update(services, "Level1");
    EXPECT_FALSE(services.autopilot_on) << "behind the objective dialog the bus stands";
    services.level_running = true;
    demo.update(services, "Level1");
    EXPECT_TRUE(services.autopilot_on);
    services.level_running = false;  // the level ended; Next loads the following one
    demo.update(services, "Level1");
    EXPECT_FALSE(services.autopilot_on);
    services.level_running = true;
    demo.update(services, "Level1");
    EXPECT_TRUE(services.autopilot_on) << "the next level is played too";
    demo.toggle(services, "Level1");
    demo.update(services, "Level1");
    EXPECT_FALSE(services.autopilot_on) << "the key ends the demo for good";
    EXPECT_FALSE(demo.is_armed());
}

// Through the window, as `--screenshot --autopilot` runs it: the objective stays up and the bus
// stands for the reading time, then the level starts and the autopilot drives on a running clock.
TEST(DemoAutopilot, TheArmedDemoReadsTheObjectiveThenDrivesOnTheLevelClock) {
    auto game = WindowedGame::open(demo_level_options(), WindowedGame::Mode::off_screen);
    if (!game) GTEST_SKIP() << "no display";
    Engine& engine = game->engine();
    const auto run_s = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) game->frame(1.0f / 60.0f);
    };
    const GameplayScript* level = engine.find_first<GameplayScript>();
    ASSERT_NE(level, nullptr);
    run_s(1.0f);
    EXPECT_NE(engine.find_by_name_quiet("ObjectiveDialog"), nullptr) << "still reading";
    EXPECT_FALSE(engine.services().autopilot_on);
    EXPECT_LT(engine.services().driven_speed_mps, 0.05f) << "the bus stands behind the objective";

    run_s(1.0f);
    EXPECT_EQ(engine.find_by_name_quiet("ObjectiveDialog"), nullptr) << "confirmed";
    EXPECT_TRUE(engine.services().level_running);
    EXPECT_TRUE(engine.services().autopilot_on);
    run_s(4.0f);
    EXPECT_GT(engine.services().driven_speed_mps, 1.0f) << "it drives";
    ASSERT_TRUE(level->TimeText.get());
    EXPECT_EQ(level->TimeText.get()->text, "1 : 25") << "the clock runs from the confirmation";
}
// A screenshot run told to press the objective's OK itself (at half its frames) keeps that moment:
// the demo does not press it first, and drives once it is pressed.
TEST(DemoAutopilot, AScreenshotRunThatPressesTheStartButtonItselfKeepsThatMoment) {
    WindowOptions options = demo_level_options();
    options.press_buttons = {names::kObjectiveOk};
    auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
    if (!game) GTEST_SKIP() << "no display";
    Engine& engine = game->engine();
    for (int i = 0; i < 180; ++i) game->frame(1.0f / 60.0f);
    EXPECT_NE(engine.find_by_name_quiet("ObjectiveDialog"), nullptr) << "left for the run's own press";
    EXPECT_FALSE(engine.services().autopilot_on);
    press(engine, names::kObjectiveOk);
    for (int i = 0; i < 5; ++i) game->frame(1.0f / 60.0f);
    EXPECT_TRUE(engine.services().autopilot_on);
}
}  // namespace
