// The on-screen steering wheel: it turns by as much as the finger goes round its centre (from
// wherever it was grabbed, ignoring the jumpy middle, across the bottom where the angle wraps,
// and no further than the lock), and a bus steered by it turns its wheels exactly as with the
// steering arrows held, and lets them come back the same when it is let go.
#include <gtest/gtest.h>

#include <vector>

#include "content/buses.h"
#include "platform/components.h"
#include "platform/steering_wheel.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"
#include "vehicle/bus_driver.h"

namespace {
constexpr float kDt_s = 1.0f / 60.0f;

OnScreenWheel& make_wheel(Engine& engine) {
    SceneObject& object = engine.create("SteeringWheel");
    object.add<UiImage>();
    return object.add<OnScreenWheel>();
}

struct DragCase {
    const char* what;
    std::vector<Vec2> path;  // the finger, relative to the wheel: the first point grabs it
    float turn_deg;
};

TEST(SteeringWheel, TurnsAsFarAsTheFingerGoesRoundItsCentre) {
    const std::vector<DragCase> cases = {
        {"grabbed on the right, nothing turns", {{1, 0}}, 0.0f},
        {"a quarter clockwise from the top", {{0, -1}, {0.7f, -0.7f}, {1, 0}}, 90.0f},
        {"a quarter anticlockwise from the right", {{1, 0}, {0.7f, -0.7f}, {0, -1}}, -90.0f},
        {"the middle is passed over", {{0, -1}, {0.05f, 0.05f}, {1, 0}}, 90.0f},
        {"across the bottom, where the angle wraps", {{-0.26f, 0.97f}, {0.26f, 0.97f}}, -30.0f},
        {"round and round stops at the lock", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}, 135.0f},
        {"back from the lock at once", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-0.7f, 0.7f}}, 90.0f},
    };
    for (const DragCase& c : cases) {
        Engine engine;
        OnScreenWheel& wheel = make_wheel(engine);
        for (size_t i = 0; i < c.path.size(); ++i) wheel.drag(c.path[i], i == 0);
        EXPECT_NEAR(wheel.turn_deg(), c.turn_deg, 0.5f) << c.what;
        EXPECT_NEAR(wheel.steer(), c.turn_deg / wheel.lock_deg, 0.01f) << c.what;
    }
}

// Both ways steer a bus on flat ground right for 40 frames, then let go for 40 more; the front
// wheels' angle, frame by frame.
std::vector<float> steering_of(bool by_wheel) {
    Engine engine;
    SceneObject& ground = engine.create("Ground");
    ground.set_position({0.0f, -0.5f, 0.0f});
    ground.add<Collider>().size = {400.0f, 1.0f, 400.0f};
    SceneObject& bus = build_driveable_bus(engine, nullptr, 1);
    BusDriver& driver = *bus.get<BusDriver>();
    OnScreenWheel& wheel = make_wheel(engine);
    driver.wheel = &wheel;
    step_frames(engine, 2, kDt_s);
    if (by_wheel) {
        for (Vec2 at : {Vec2(0, -1), Vec2(1, 0), Vec2(0, 1), Vec2(-1, 0)}) wheel.drag(at, at.y == -1.0f);
    } else {
        driver.RightPressed();
    }
    std::vector<float> angles;
    for (int frame = 0; frame < 80; ++frame) {
        if (frame == 40) by_wheel ? wheel.let_go() : driver.RightReleased();
        step_frames(engine, 1, kDt_s);
        angles.push_back(bus.get<VehicleController>()->steer_deg());
    }
    return angles;
}

TEST(SteeringWheel, SteersAsTheArrowsDoAndLetsGoAsTheyDo) {
    const std::vector<float> arrows = steering_of(false), wheel = steering_of(true);
    ASSERT_GT(arrows[39], 10.0f) << "held, the bus steers right";
    for (size_t frame = 0; frame < arrows.size(); ++frame)
        EXPECT_NEAR(wheel[frame], arrows[frame], 0.01f) << "frame " << frame;
    EXPECT_NEAR(arrows.back(), 0.0f, 0.01f) << "let go, the wheels are straight again";
}
}  // namespace
