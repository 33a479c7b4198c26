// The on-screen joystick's stored axes and the driver walking with it.
#include <gtest/gtest.h>

#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/joystick.h"
#include "tests/support/test_support.h"
#include "vehicle/walking_player.h"

namespace {

// Follows the walking input from finger or keys to the driver's steps. The joystick turns its
// input into two axes, writes them to the store each frame and moves its knob; the walker reads
// the stick relative to the camera's heading and sets the animator's walk flag. The fixture
// supplies the joystick, and the second test adds ground, kerb, camera and driver around it.
constexpr float kDt = 1.0f / 60.0f;

class WalkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& pad = engine.create("Joystick");
        joystick = &pad.add<OnScreenJoystick>();
        knob = &engine.create("Knob", &pad).add<UiImage>();
        knob->rect.offset = {100.0f, 600.0f};
        joystick->knob = knob->object();
    }
    Vec2 stored_axes() {
        // -9 lies outside the range of an axis, so a key that was never written cannot pass for a
        // centred stick.
        return {engine.store().get_float(keys::kJoyStickValX, -9.0f), engine.store().get_float(keys::kJoyStickValY, -9.0f)};
    }
    LogCapture log;
    Engine engine;
    OnScreenJoystick* joystick = nullptr;
    UiImage* knob = nullptr;
};

TEST_F(WalkingTest, JoystickStoresItsAxesEveryFrameFromTheFingerOrElseTheHeldKeys) {
    engine.services().held_drive = {1.0f, -1.0f, false};
    step_frames(engine, 1);
    // Full throttle and full left would make a vector of length 1.41. It is scaled to length 1,
    // which leaves 0.707 on each axis; steer goes to x and throttle to y.
    const float diagonal = std::sqrt(0.5f);
    EXPECT_NEAR(stored_axes().x, -diagonal, 1e-5f);
    EXPECT_NEAR(stored_axes().y, diagonal, 1e-5f);
    joystick->touch({0.5f, 0.0f});
    step_frames(engine, 1);
    EXPECT_EQ(stored_axes(), Vec2(0.5f, 0.0f));
    // Half deflection moves the knob 30 pixels from its rest at 100, so full deflection is 60.
    EXPECT_EQ(knob->rect.offset, Vec2(130.0f, 600.0f));
    // A dialog zeroes the keys; the stick writes its own values again on the next frame.
    engine.store().set_float(keys::kJoyStickValX, 0.0f);
    step_frames(engine, 1);
    EXPECT_EQ(stored_axes(), Vec2(0.5f, 0.0f));
    joystick->release_touch();
    // The held keys must be cleared as well as the touch, or the stick would fall back to them and
    // not read zero.
    engine.services().held_drive = {};
    step_frames(engine, 1);
    EXPECT_EQ(stored_axes(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(knob->rect.offset, Vec2(100.0f, 600.0f));
}

TEST_F(WalkingTest, DriverWalksWhereTheStickPointsSeenFromTheCameraOnTheGround) {
    SceneObject& ground = engine.create("Ground");
    // The ground is 1 thick and centred at -0.5, so its top is at height 0. The kerb's top is at
    // 0.1 + 0.1 = 0.2 and it spans x from 8 to 12, which puts the end of the walk on it.
    ground.set_position({0.0f, -0.5f, 0.0f});
    ground.add<Collider>().size = {100.0f, 1.0f, 100.0f};
    SceneObject& step = engine.create("Kerb");
    step.set_position({10.0f, 0.1f, 0.0f});
    step.add<Collider>().size = {4.0f, 0.2f, 4.0f};
    SceneObject& camera = engine.create("Camera");
    camera.add<Camera>();
    camera.set_euler_deg({20.0f, 90.0f, 0.0f});  // looking east
    SceneObject& driver = engine.create("Driver");
    auto& walker = driver.add<WalkingPlayer>();
    walker.joystick = joystick->object();
    Animator& animator = driver.add<Animator>();
    joystick->touch({0.0f, 1.0f});
    // The time is derived from the walking speed, so the driver covers 10 metres even if that
    // speed is retuned.
    step_seconds(engine, 10.0f / walker.walk_speed_mps, kDt);
    EXPECT_NEAR(driver.position().x, 10.0f, 0.1f);
    EXPECT_NEAR(driver.position().z, 0.0f, 0.01f);
    EXPECT_NEAR(driver.position().y, 0.2f, 1e-3f) << "stepped up onto the kerb";
    EXPECT_GT(glm::dot(driver.forward(), kRight), 0.99f);
    EXPECT_TRUE(animator.get_bool("walk"));
    joystick->release_touch();
    step_frames(engine, 1);
    EXPECT_FALSE(animator.get_bool("walk"));
}

}  // namespace
