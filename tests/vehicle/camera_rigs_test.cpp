// The small camera rigs: look-at, offset and placer.
#include <gtest/gtest.h>

#include "platform/components.h"
#include "tests/support/test_support.h"
#include "vehicle/cam_transform_script.h"
#include "vehicle/cameracontroller.h"
#include "vehicle/smoothcamera.h"

namespace {

// Runs each camera rig for a counted number of fixed frames and compares its pose with one worked
// out by hand. The look-at tests share a fixture that makes a target and a rig facing along +z
// from the origin, so the target's position is also the direction to turn to. The offset and
// placer tests build their own objects. In all of them the first frame matters, since a rig takes
// its offset or does its placing then.
constexpr float kDt = 1.0f / 60.0f;


// Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN; the
// clamp prevents that.
float angle_deg(Vec3 a, Vec3 b) { return glm::degrees(std::acos(std::clamp(glm::dot(normalised(a), normalised(b)), -1.0f, 1.0f))); }

class CameraRigTest : public ::testing::Test {
protected:
    smoothcamera& look_at_rig(Vec3 target_at, bool smooth) {
        // Kept in the fixture so that a test can move or destroy the target after the rig has been
        // wired to it.
        target = &engine.create("target");
        target->set_position(target_at);
        auto& rig = engine.create("rig").add<smoothcamera>();
        rig.target = target;
        rig.smooth = smooth;
        return rig;
    }
    LogCapture log;
    Engine engine;
    SceneObject* target = nullptr;
};

TEST_F(CameraRigTest, SmoothLookAtLeavesARigAlreadyFacingItsTargetAlone) {
    smoothcamera& rig = look_at_rig({0, 0, 20}, true);
    step_frames(engine, 30, kDt);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(rig.object().rotation(), Quat(1, 0, 0, 0))), 0.99999f);
}

TEST_F(CameraRigTest, SmoothLookAtCoversATenthOfTheAngleAFrameAndNothingWhilePaused) {
    smoothcamera& rig = look_at_rig({20, 0, 0}, true);  // 90 degrees to the right
    step_frames(engine, 1, kDt);
    // A tenth of 90 degrees is 9. The ten paused frames below must leave that angle as it is.
    EXPECT_NEAR(angle_deg(rig.object().forward(), kForward), 9.0f, 0.05f);
    engine.set_time_scale(0.0f);
    step_frames(engine, 10, kDt);
    EXPECT_NEAR(angle_deg(rig.object().forward(), kForward), 9.0f, 0.05f);
    engine.set_time_scale(1.0f);
    // If every frame takes a tenth of what is left, 90 * 0.9^121 is far below the 0.1 degrees
    // allowed.
    step_frames(engine, 120, kDt);
    EXPECT_LT(angle_deg(rig.object().forward(), kRight), 0.1f);
}

TEST_F(CameraRigTest, DirectLookAtPointsTheRigsBackAtTheTarget) {
    smoothcamera& rig = look_at_rig({20, 0, 0}, false);
    step_frames(engine, 1, kDt);
    // The rig's local -z axis is the one that must end up towards the target, the opposite of the
    // smooth mode.
    expect_near(rig.object().rotation() * Vec3(0, 0, -1), kRight);
}

TEST_F(CameraRigTest, LookAtKeepsItsLastRotationOnceTheTargetIsDestroyed) {
    smoothcamera& rig = look_at_rig({20, 0, 5}, true);
    // Ten frames leave the turn unfinished, so a rig still following anything would go on rotating
    // and break the exact comparison below.
    step_frames(engine, 10, kDt);
    target->destroy();
    step_frames(engine, 1, kDt);
    const Quat kept = rig.object().rotation();
    step_frames(engine, 30, kDt);
    EXPECT_EQ(rig.object().rotation(), kept);
}

TEST_F(CameraRigTest, OffsetRigKeepsTheStartOffsetFromThePlayerAndNeverTurns) {
    SceneObject& player = engine.create("player");
    player.set_position({5, 0, 5});
    SceneObject& rig_object = engine.create("rig");
    rig_object.set_position({0, 20, -10});
    rig_object.set_euler_deg({30, 0, 0});
    rig_object.add<Cameracontroller>().player = player;
    // This frame must come before the moves, as the rig takes its offset in it: (0, 20, -10) - (5,
    // 0, 5) = (-5, 20, -15). Added to the player's new position (50, 1, 80) that gives (45, 21,
    // 65).
    step_frames(engine, 1, kDt);
    player.set_position({50, 1, 80});
    rig_object.set_position({0, 0, 0});  // moved by other means: undone next frame
    step_frames(engine, 1, kDt);
    expect_near(rig_object.position(), {45, 21, 65});
    expect_near(rig_object.euler_deg(), {30, 0, 0});
}

TEST_F(CameraRigTest, PlacerPutsTheMainCameraOnTheMarkerOnceAndLogsItsPresses) {
    SceneObject& low = engine.create("low camera");
    low.add<Camera>().depth = 0;
    SceneObject& main_camera = engine.create("main camera");
    main_camera.set_euler_deg({10, 20, 0});
    // The higher depth makes this the main camera; the one at depth 0 must stay at the origin.
    main_camera.add<Camera>().depth = 1;
    SceneObject& ball = engine.create("Ball");
    SceneObject& marker = engine.create("marker", &ball);
    marker.set_position({12.0f, 3.5f, -40.2f});
    auto& placer = engine.create("placer").add<CamTransformScript>();
    placer.Ball = ball;
    step_frames(engine, 1, kDt);
    EXPECT_EQ(log.debug, (std::vector<std::string>{"hh", "Ball (12.0, 3.5, -40.2)"}));
    expect_near(main_camera.position(), {12.0f, 3.5f, -40.2f});
    expect_near(main_camera.euler_deg(), {10, 20, 0});
    expect_near(low.position(), Vec3(0.0f));
    // Moving the marker after the first frame shows that the placer does not keep following it.
    marker.set_position({0, 0, 0});
    placer.LeftDown();
    placer.LeftUp();
    step_frames(engine, 5, kDt);
    expect_near(main_camera.position(), {12.0f, 3.5f, -40.2f});
    EXPECT_EQ(log.debug, (std::vector<std::string>{"hh", "Ball (12.0, 3.5, -40.2)", "True", "False"}));
}

}  // namespace
