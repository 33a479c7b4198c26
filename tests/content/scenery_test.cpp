// Roadside scenery leaves the road's bends open: drivers cut corners, and a tree on the inside of
// a turn would stop a bus dead.
#include <gtest/gtest.h>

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
