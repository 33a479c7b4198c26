// The demo key's autopilot drives a running level only, through every moment its driving
// controls are down, and never into the next visit.
#include <gtest/gtest.h>

#include "platform/window/demo_autopilot.h"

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
}  // namespace
