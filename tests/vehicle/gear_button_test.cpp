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
    // Holds the accelerator for `seconds`, then lets go and lets the bus come to rest.
    float speed_after_accelerating(float seconds) {
        SceneObject& pedal = object("AccelerateButton");
        engine.press_button(pedal);
        run_s(seconds);
        const float speed = bus().forward_speed_mps();
        engine.release_button(pedal);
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

TEST_F(GearButtonTest, TheAutopilotTakesOverInDrive) {
    press("GearButton");
    engine.services().autopilot_on = true;
    run_s(3.0f);
    EXPECT_EQ(face(), "D");
    EXPECT_GT(bus().forward_speed_mps(), 1.0f) << "driving its route forwards";
}

}  // namespace
