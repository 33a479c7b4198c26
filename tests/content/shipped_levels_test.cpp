// The ten level files as the game ships them: each loads without a single error line, builds in
// a real engine without one, starts the bus on its road and keeps every piece on its ground.
#include <gtest/gtest.h>

#include "content/level_route.h"
#include "content/shipped_levels.h"
#include "game/game_keys.h"
#include "platform/autopilot.h"
#include "platform/components.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"

namespace {

bool on_ground(const GroundArea& ground, Vec3 point) {
    return point.x >= ground.low.x && point.x <= ground.high.x && point.z >= ground.low.z && point.z <= ground.high.z;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, LoadsBuildsAndKeepsEverythingOnItsGround) {
    const LevelLoad& load = shipped_levels()[GetParam()];
    ASSERT_TRUE(load.plan) << ::testing::PrintToString(load.error_lines());
    const LevelPlan& plan = *load.plan;
    EXPECT_LE(plan.road.distance_to(plan.start.position), plan.road.width_m() * 0.5f) << "the start is on the road";

    LogCapture log;
    Engine engine;
    // The bays hand their parked bus to the bodies under "Cars" and swap with the driving camera,
    // as in the gameplay scene.
    SceneObject& camera = engine.create("Main Camera");
    camera.add<ChaseCamera>();
    SceneObject& cars = engine.create(names::kCars);
    for (int number = 1; number <= kBusCount; ++number)
        engine.create("Bus " + std::to_string(number), &cars).add<RigidBody>().set_kinematic(true);
    // The points finish finds the gameplay scene's message when it starts.
    engine.create(names::kNotEnoughPoints).add<UiText>();
    const LevelScene scene{cars.child(0), &cars, &camera, nullptr, false};
    SceneObject& root = build_level(engine, nullptr, plan, "Level", scene);
    step_frames(engine, 2);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();

    const GroundArea ground = level_ground_area(plan.road, plan.side_roads);
    for (const LevelPiece& piece : plan.pieces) EXPECT_TRUE(on_ground(ground, piece.site.position)) << piece.kind;
    engine.for_each_object([&](SceneObject& object) {
        if (root.is_ancestor_of(object)) {
            EXPECT_TRUE(on_ground(ground, object.position())) << object.name();
        }
    });
    // The autopilot's route ends standing at the end of the road.
    const AutopilotRoute* route = root.get<AutopilotRoute>();
    ASSERT_TRUE(route && !route->steps.empty());
    EXPECT_LT(glm::length(route->steps.back().point - plan.road.lane_point(plan.road.length_m())), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(AllTen, ShippedLevel, ::testing::Range(0, kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

TEST(ShippedLevels, AreFoundInTheFolderBesideTheBinary) {
    ASSERT_TRUE(levels_folder());
    EXPECT_EQ(levels_folder()->filename(), "levels");
    for (int i = 0; i < kLevelCount; ++i) EXPECT_FALSE(is_level_broken(i)) << i;
}

}  // namespace
