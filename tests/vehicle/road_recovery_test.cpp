// A bus that leaves the world's ground, or is off the road when the player presses Reset, comes
// back onto the road's right-hand lane at the nearest point, facing along the road.
#include "game/road.h"
#include "platform/physics.h"
#include "tests/flow/level1_fixture.h"

namespace {
class RoadRecoveryTest : public Level1Test {
protected:
    void SetUp() override {
        Level1Test::SetUp();
        start_level(0);
        confirm_objective();
        run_s(1.0f);
    }
    SceneObject& driven() { return object("Bus 1"); }
    const Road& road() { return engine.find_first<LevelRoad>()->road; }
    // How far the bus is from the right-hand lane at its nearest road point.
    float off_lane_m() {
        const Vec3 at = driven().position();
        return glm::length(Vec2(at.x, at.z) - Vec2(road().lane_point(road().along_nearest(at)).x,
                                                     road().lane_point(road().along_nearest(at)).z));
    }
};

TEST_F(RoadRecoveryTest, ABusFallingOffTheWorldLandsBackOnTheRoad) {
    driven().set_position({300.0f, -6.0f, 40.0f});
    step_frames(engine, 1);
    EXPECT_LT(off_lane_m(), 0.01f);
    EXPECT_GT(driven().position().y, 0.0f);
    EXPECT_NEAR(glm::dot(driven().forward(), road().direction_at(road().along_nearest(driven().position()))), 1.0f, 1e-3f);
    EXPECT_LT(glm::length(driven().get<RigidBody>()->velocity()), 0.01f);
}

TEST_F(RoadRecoveryTest, ResetBringsABusOffTheRoadBackButLeavesOneOnItWhereItIs) {
    const Vec3 on_road = driven().position();
    press("ResetButton");
    step_frames(engine, 1);
    EXPECT_LT(glm::length(Vec2(driven().position().x - on_road.x, driven().position().z - on_road.z)), 0.5f)
        << "on the road Reset only rights the bus";

    driven().set_position(on_road + Vec3(30.0f, 0.5f, 0.0f));
    step_frames(engine, 1);
    press("ResetButton");
    step_frames(engine, 1);
    EXPECT_LT(off_lane_m(), 0.5f);
}
}  // namespace
