// On foot beside a real bus: the chase camera follows the walker from behind, swings round only
// while the walker heads away from it, never looks from inside a wall, and the camera key
// switches the walking views; the walker stops at walls; the marker over the walker's goal.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"
#include "vehicle/walk_goal_marker.h"
#include "vehicle/walking_player.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Dropping y before normalising leaves only the compass heading, so the camera's downward tilt
// does not lower the dot products below: each is the cosine of the angle between two headings,
// 0.95 being about 18 degrees.
Vec3 flat_forward(const SceneObject& object) { return normalised(Vec3(object.forward().x, 0.0f, object.forward().z)); }

// Every test starts just after the driver has got out: SetUp seats a hidden walker as the bus's
// rider, aims the camera at the bus, runs a second, calls ExitVehicle and steps once more so that
// the components have seen the walker out.
class WalkingCamera : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& ground = engine.create("Ground");
        // A box 1 m high centred at -0.5 has its top at y = 0.
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add<Collider>().size = {200.0f, 1.0f, 200.0f};
        bus = &build_driveable_bus(engine, nullptr, 1);
        walker = &engine.create("Driver");
        walker->add<WalkingPlayer>();
        walker->hide();
        bus->get<VehicleController>()->rider = *walker;
        SceneObject& rig = engine.create("Main Camera");
        rig.add<Camera>();
        camera = &rig.add<ChaseCamera>();
        camera->target = *bus;
        step_seconds(engine, 1.0f, kDt);
        bus->get<VehicleController>()->ExitVehicle();
        step_frames(engine, 1, kDt);
    }
    // The arrows as the window hands them over: x right, y up.
    void walk(Vec2 keys, float seconds) {
        // The forward axis comes first in held_drive, so the pair is swapped: {0, 1}, up, becomes
        // {1, 0, false}. Clearing it afterwards keeps later steps from walking on.
        engine.services().held_drive = {keys.y, keys.x, false};
        step_seconds(engine, seconds, kDt);
        engine.services().held_drive = {};
    }
    const SceneObject& eye() const { return camera->object(); }

    // The engine owns the objects; the pointers below only refer into it, and each test gets a new
    // set.
    Engine engine;
    SceneObject* bus = nullptr;
    SceneObject* walker = nullptr;
    ChaseCamera* camera = nullptr;
};

TEST_F(WalkingCamera, StaysBehindAWalkerGoingAwayAndDoesNotSpinWhenTheyWalkBack) {
    walk({0.0f, 1.0f}, 3.0f);
    EXPECT_GT(glm::dot(flat_forward(eye()), flat_forward(*walker)), 0.95f) << "behind, looking the way they walk";
    EXPECT_GT(glm::dot(walker->position() - eye().position(), flat_forward(*walker)), 3.0f);
    // Kept from before the turn, since both the walker's new heading and the camera's are measured
    // against it.
    const Vec3 looking = flat_forward(eye());
    walk({0.0f, -1.0f}, 2.0f);
    EXPECT_LT(glm::dot(flat_forward(*walker), looking), -0.95f) << "turned to walk back towards the camera";
    EXPECT_GT(glm::dot(flat_forward(eye()), looking), 0.97f) << "the view held still";
    EXPECT_GT(flat_distance(eye().position(), walker->position()), 3.0f) << "and backed off ahead of them";
}

TEST_F(WalkingCamera, NeverLooksFromInsideAWallTheWalkerBacksInto) {
    walk({0.0f, 1.0f}, 1.0f);
    const Vec3 facing = flat_forward(*walker);
    SceneObject& wall = engine.create("Wall");  // across the walker's back, 4 m behind
    // A point on the wall's near side. The box is 1 m thick, so its centre goes half a metre
    // further back, and 3 m up so that the 6 m height stands on the ground.
    const Vec3 face = walker->position() - facing * 4.0f;
    wall.set_position(face - facing * 0.5f + Vec3(0.0f, 3.0f, 0.0f));
    wall.set_rotation(look_rotation(facing));
    wall.add<Collider>().size = {30.0f, 6.0f, 1.0f};
    step_frames(engine, 2, kDt);
    // Set directly instead of through walk(), because the camera has to be checked after every
    // single step.
    engine.services().held_drive = {-1.0f, 0.0f, false};  // backing towards it, the view held
    for (int frame = 0; frame < 60 * 2; ++frame) {
        engine.step(kDt);
        // Signed distance from the wall's near side, positive on the walker's side.
        ASSERT_GT(glm::dot(eye().position() - face, facing), 0.1f) << "frame " << frame << ": the camera is in the wall";
    }
    EXPECT_GT(glm::dot(walker->position() - face, facing), 0.2f) << "the walker stops at the wall";
    const Vec3 head = walker->position() + kUp * 1.6f;
    // The ray runs from the camera towards a point 1.6 m above the walker's position and stops 0.3
    // m short, so that what is right at the head does not count as an obstruction.
    const Vec3 sight = head - eye().position();
    EXPECT_FALSE(engine.physics().raycast(eye().position(), normalised(sight), glm::length(sight) - 0.3f))
        << "nothing between the camera and the walker";
}

TEST_F(WalkingCamera, TheCameraKeySwitchesBetweenTheWalkingViewsOnly) {
    engine.services().press_key(Key::camera);
    step_frames(engine, 1, kDt);
    EXPECT_EQ(camera->walk_view(), ChaseCamera::WalkView::above);
    EXPECT_EQ(camera->view(), ChaseCamera::View::chase) << "the driving view is kept for later";
    EXPECT_GT(eye().position().y, walker->position().y + 10.0f);
    const Vec3 before = walker->position();
    // Pushing up must move the walker along the camera's heading, whichever way the walker faced
    // before.
    walk({0.0f, 1.0f}, 1.0f);
    EXPECT_GT(glm::dot(walker->position() - before, flat_forward(eye())), 2.0f) << "up the screen is up the view";
    engine.services().press_key(Key::camera);
    step_frames(engine, 1, kDt);
    EXPECT_EQ(camera->walk_view(), ChaseCamera::WalkView::behind);
    EXPECT_LT(eye().position().y, walker->position().y + 4.0f);
}

TEST_F(WalkingCamera, TheKitSaysSomeoneIsOnFootUntilTheyAreBackIn) {
    EXPECT_TRUE(engine.services().on_foot);
    // Hiding the walker is enough to count as being back in; the flag follows on the next step.
    walker->hide();
    step_frames(engine, 1, kDt);
    EXPECT_FALSE(engine.services().on_foot);
}

TEST(WalkGoalMarkerTest, HangsOverTheFirstShownGoalWhileTheWalkerIsOut) {
    Engine engine;
    SceneObject& walker = engine.create("Walker");
    SceneObject& gone = engine.create("GoneGoal");
    gone.hide();
    SceneObject& goal = engine.create("Goal");
    goal.set_position({5.0f, 0.0f, 7.0f});
    SceneObject& holder = engine.create("Marker");
    SceneObject& cone = engine.create("Cone", &holder);
    auto& marker = holder.add<WalkGoalMarker>();
    marker.walker = walker;
    // The hidden goal is listed first, so the cone can only reach x = 5 if hidden goals are passed
    // over.
    marker.goals = {gone, goal};
    marker.marker = cone;
    marker.height_m = 3.0f;
    step_frames(engine, 1, kDt);
    ASSERT_TRUE(cone.is_shown());
    EXPECT_NEAR(cone.position().x, 5.0f, 1e-4f);
    // The goal is at y = 0, so the cone hangs at 3 m, give or take its bob; the extra 1e-4 is for
    // rounding.
    EXPECT_NEAR(cone.position().y, 3.0f, WalkGoalMarker::kBob_m + 1e-4f);
    walker.hide();
    step_frames(engine, 1, kDt);
    EXPECT_FALSE(cone.is_shown()) << "nobody on foot";
    // The walker is brought back first, so that the missing goal alone accounts for the cone being
    // hidden.
    walker.show();
    goal.hide();
    step_frames(engine, 1, kDt);
    EXPECT_FALSE(cone.is_shown()) << "no goal left";
}
}  // namespace
