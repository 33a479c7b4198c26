// The minimap's pointer, as the window draws it, while the real bus is driven round a full circle
// holding Right: at every heading its nose points where the bus faces (north up, east right), it
// turns clockwise on the map, and the nose stands out far enough from the body to be read.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/window/ui_draw.h"
#include "tests/flow/level1_fixture.h"

namespace {
// Screen angle of a direction, clockwise from straight up (y runs down the screen).
float screen_bearing_deg(Vec2 direction) { return glm::degrees(std::atan2(direction.x, -direction.y)); }

float wrapped_deg(float degrees) { return std::remainder(degrees, 360.0f); }

class MapPointerDrawn : public Level1Test {};

TEST_F(MapPointerDrawn, FollowsTheBusThroughAFullTurnToTheRight) {
    start_level(0);
    confirm_objective();
    SceneObject& bus = object("Bus 1");
    const SceneObject& pointer = object("MapPointer");
    engine.services().held_drive = {0.5f, 1.0f, false};
    const Vec2 at{100.0f, 100.0f};
    constexpr float kSize_px = 15.0f;
    float turned_deg = 0.0f, last_bearing_deg = 0.0f;
    for (int frame = 0; frame < 60 * 90 && turned_deg < 360.0f; ++frame) {
        step_frames(engine, 1, kDt_s);
        const MapPointerShape shape = map_pointer_shape(at, pointer.forward(), kSize_px);
        const Vec2 nose = shape.tip - shape.centre;
        const float bearing_deg = screen_bearing_deg(nose);
        const Vec3 facing = bus.forward();
        const float bus_bearing_deg = glm::degrees(std::atan2(facing.x, facing.z));  // clockwise from north
        ASSERT_NEAR(wrapped_deg(bearing_deg - bus_bearing_deg), 0.0f, 2.0f) << "after turning " << turned_deg << " degrees";
        ASSERT_GE(wrapped_deg(bearing_deg - last_bearing_deg), -0.5f) << "turning right turns it clockwise";
        ASSERT_GE(glm::length(nose), 2.0f * shape.body_radius) << "the nose stands out of the body";
        for (Vec2 corner : {shape.base_left, shape.base_right})
            ASSERT_LE(glm::length(corner - shape.centre), shape.body_radius + 0.5f) << "the nose grows out of the body";
        if (frame > 0) turned_deg += wrapped_deg(bearing_deg - last_bearing_deg);
        last_bearing_deg = bearing_deg;
    }
    EXPECT_GE(turned_deg, 360.0f) << "the bus went round a full circle";
}

// North, east, south and west land on the screen's up, right, down and left.
TEST(MapPointerShapeTest, CompassPointsLandOnTheScreensAxes) {
    struct Case {
        Vec3 forward;
        Vec2 nose;
    };
    const Case cases[] = {{{0, 0, 1}, {0, -1}}, {{1, 0, 0}, {1, 0}}, {{0, 0, -1}, {0, 1}}, {{-1, 0, 0}, {-1, 0}}};
    for (const Case& c : cases) {
        const MapPointerShape shape = map_pointer_shape({0, 0}, c.forward, 10.0f);
        const Vec2 nose = glm::normalize(shape.tip - shape.centre);
        EXPECT_NEAR(nose.x, c.nose.x, 1e-4f);
        EXPECT_NEAR(nose.y, c.nose.y, 1e-4f);
    }
    const MapPointerShape upright = map_pointer_shape({0, 0}, {0, 1, 0}, 10.0f);  // straight up: no heading
    EXPECT_TRUE(std::isfinite(upright.tip.x) && std::isfinite(upright.tip.y));
}
}  // namespace
