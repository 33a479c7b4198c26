// The gear button among the driving controls, in the real gameplay scene with the driven bus:
// it puts the drive/reverse lever in R, where the accelerator backs the bus up, and back in D;
// its face says which.
#include "platform/autopilot.h"
#include "platform/services.h"
#include "platform/vehicle_kit.h"
#include "tests/flow/level1_fixture.h"

namespace {

class GearButtonTest : public Level1Test {
protected:
    void SetUp() override {
        Level1Test::SetUp();
        start_level(0);
        confirm_objective();
        run_s(1.0f);  // the bus settles on its wheels
    }
    VehicleController& bus() { return *object(names::kCars).child(0)->get<VehicleController>(); }
    std::string face() { return object("GearButton").get<UiButton>()->label; }
    // Holds the pedal `name` for `seconds` and lets go; the speed the bus had then.
    float speed_holding(std::string_view name, float seconds) {
        SceneObject& pedal = object(name);
        engine.press_button(pedal);
        run_s(seconds);
        const float speed = bus().forward_speed_mps();
        engine.release_button(pedal);
        return speed;
    }
    float backing_up_under_the_brake() { return speed_holding("BrakeButton", 2.5f); }
    // Holds the accelerator for `seconds`, then lets go and lets the bus come to rest.
    float speed_after_accelerating(float seconds) {
        const float speed = speed_holding("AccelerateButton", seconds);
        run_s(4.0f);
        return speed;
    }
};

TEST_F(GearButtonTest, InReverseTheAcceleratorBacksTheBusUpAndDrivesOnInDrive) {
    EXPECT_EQ(face(), "D");
    press("GearButton");
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(face(), "R");
    EXPECT_EQ(bus().gear(), -1);
    EXPECT_LT(speed_after_accelerating(2.0f), -1.0f) << "backwards";
    EXPECT_EQ(face(), "R") << "the lever stays in R at rest";

    press("GearButton");
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(face(), "D");
    EXPECT_GT(speed_after_accelerating(2.0f), 1.0f) << "forwards";
}

// The brake held at rest backs the bus up without touching the lever: the face still says R,
// and D again once the accelerator takes it forwards.
TEST_F(GearButtonTest, TheFaceShowsReverseEngagedByTheBrake) {
    EXPECT_LT(backing_up_under_the_brake(), -0.5f);
    EXPECT_EQ(face(), "R");
    run_s(0.2f);
    EXPECT_EQ(face(), "R") << "still rolling back in reverse";
    EXPECT_GT(speed_after_accelerating(2.5f), 1.0f) << "forwards again";
    EXPECT_EQ(face(), "D");
}

// Pressed while the face says R, whatever engaged reverse, the button shifts to D.
TEST_F(GearButtonTest, PressedInReverseByTheBrakeItShiftsToDrive) {
    backing_up_under_the_brake();
    run_s(4.0f);
    press("GearButton");
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(face(), "D");
    EXPECT_EQ(bus().gear(), 1);
    EXPECT_GT(speed_after_accelerating(2.0f), 1.0f) << "forwards";
}

TEST_F(GearButtonTest, TheAutopilotTakesOverInDrive) {
    press("GearButton");
    engine.services().autopilot_on = true;
    run_s(3.0f);
    EXPECT_EQ(face(), "D");
    EXPECT_GT(bus().forward_speed_mps(), 1.0f) << "driving its route forwards";
}

}  // namespace
