// The bus's driver fills the controller's one driving input from the source the game chose: the
// player's held buttons on top of the keyboard / runner input, or the autopilot while it is on;
// a bus whose driver stepped out gets none. The level's controls flag follows its game buttons.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "flow/gameplay_script.h"
#include "game/game_keys.h"
#include "platform/autopilot.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"
#include "vehicle/bus_driver.h"

namespace {

class BusDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = &build_driveable_bus(engine, nullptr, 1);
        step_frames(engine, 2);
    }
    // One frame, so the driver has filled the input in its physics steps.
    DriveInput input_after_a_frame() {
        step_frames(engine, 1);
        return bus->get<VehicleController>()->input;
    }

    LogCapture log;
    Engine engine;
    SceneObject* bus = nullptr;
};

TEST_F(BusDriverTest, ThePlayersButtonsAddToTheHeldInputWithinRange) {
    engine.services().held_drive = {0.5f, -1.0f, false};
    BusDriver& driver = *bus->get<BusDriver>();
    driver.AccelPressed();
    driver.LeftPressed();
    driver.HandBrakePressed();
    const DriveInput input = input_after_a_frame();
    EXPECT_EQ(input.throttle, 1.0f);
    EXPECT_EQ(input.steer, -1.0f);
    EXPECT_TRUE(input.handbrake);
    driver.AccelReleased();
    driver.BrakePressed();
    EXPECT_EQ(input_after_a_frame().throttle, -0.5f);
}

TEST_F(BusDriverTest, WhileTheAutopilotIsOnItAloneDrives) {
    engine.services().held_drive = {1.0f, 1.0f, true};
    bus->get<BusDriver>()->RightPressed();
    engine.services().autopilot_on = true;
    step_frames(engine, 2);
    const DriveInput input = input_after_a_frame();
    const DriveInput& decided = bus->get<Autopilot>()->input();
    EXPECT_EQ(input.throttle, decided.throttle);
    EXPECT_EQ(input.steer, decided.steer);
    EXPECT_FALSE(input.handbrake);
}

TEST_F(BusDriverTest, ABusWhoseDriverSteppedOutGetsNoInput) {
    SceneObject& walker = engine.create("Rider");
    walker.hide();
    bus->get<VehicleController>()->rider = walker;
    engine.services().held_drive = {1.0f, 0.0f, false};
    EXPECT_EQ(input_after_a_frame().throttle, 1.0f);
    bus->get<VehicleController>()->ExitVehicle();
    EXPECT_EQ(input_after_a_frame().throttle, 0.0f);
}

TEST(DrivingControlsFlag, FollowsTheGameButtonsAndClearsWhenTheSceneGoes) {
    LogCapture log;
    Engine engine;
    engine.load_scene_now(scenes::kLevel1);
    step_frames(engine, 2);
    EXPECT_FALSE(engine.services().driving_controls_up) << "hidden under the objective dialog";
    auto* level = engine.find_first<GameplayScript>();
    ASSERT_NE(level, nullptr);
    level->ShowGameButtons();
    EXPECT_TRUE(engine.services().driving_controls_up);
    level->HideGameButtons();
    EXPECT_FALSE(engine.services().driving_controls_up);
    level->ShowGameButtons();
    engine.load_scene_now(scenes::kMainMenu1);
    EXPECT_FALSE(engine.services().driving_controls_up);
}

}  // namespace
