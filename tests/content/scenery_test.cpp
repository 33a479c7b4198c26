// Roadside scenery leaves the road's bends open (drivers cut corners, and a tree on the inside of
// a turn would stop a bus dead), and what stands beside the road is solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "content/buses.h"
#include "content/level_kit.h"
#include "platform/components.h"
#include "tests/support/test_support.h"

namespace {
TEST(RoadsideScenery, NoTreeStandsNearABendButTheStraightsHaveThem) {
    Engine engine;
    const std::vector<Vec3> route = {{0, 0, 0}, {0, 0, 200}, {200, 0, 200}};
    SceneObject& scenery = build_roadside_scenery(engine, nullptr, route, 12.0f, SceneryOptions{});
    int trees = 0;
    for (SceneObject* object : scenery.children()) {
        const Visual* visual = object->get<Visual>();
        if (!visual || visual->shape != Shape::tree) continue;
        ++trees;
        EXPECT_GT(glm::length(object->position() - route[1]), 26.0f) << object->position().x << ", " << object->position().z;
    }
    EXPECT_GT(trees, 20);
}
}  // namespace

namespace {
// A bus driven at roadside scenery stops against it: at a tree's branches, not only its trunk,
// and at a building's wall.
struct Obstacle {
    const char* what;
    float tree_height_m;  // 0: a building 12 m wide and deep
    float keeps_off_m;    // the least room between the obstacle's middle and the bus's nose
};
void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.what; }

class SolidScenery : public ::testing::TestWithParam<Obstacle> {};

TEST_P(SolidScenery, StopsABusDrivenAtIt) {
    Engine engine;
    SceneObject& ground = engine.create("Ground");
    ground.set_position({0.0f, -0.5f, 0.0f});
    ground.add<Collider>().size = {200.0f, 1.0f, 200.0f};
    const Vec3 obstacle_at{0.0f, 0.0f, 40.0f};
    const Obstacle& obstacle = GetParam();
    if (obstacle.tree_height_m > 0.0f) build_tree(engine, nullptr, obstacle_at, obstacle.tree_height_m);
    else build_building(engine, nullptr, obstacle_at, {12.0f, 8.0f, 12.0f}, 0.0f, {0.7f, 0.7f, 0.7f, 1.0f});
    SceneObject& bus = build_driveable_bus(engine, nullptr, 1);
    engine.services().held_drive = {1.0f, 0.0f, false};
    float nearest_m = 1e9f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        engine.step(1.0f / 60.0f);
        const Vec3 nose = bus.transform_point({0.0f, 1.5f, bus_spec(1).size_m.z * 0.5f});
        nearest_m = std::min(nearest_m, obstacle_at.z - nose.z);
    }
    EXPECT_GT(nearest_m, obstacle.keeps_off_m);
    EXPECT_LT(bus.position().z, obstacle_at.z) << "not through it";
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SolidScenery,
                         ::testing::Values(Obstacle{"a small tree's branches", 5.0f, 0.6f},
                                           Obstacle{"a tall tree's branches", 9.0f, 1.2f},
                                           Obstacle{"a building's wall", 0.0f, 5.5f}));
}  // namespace
