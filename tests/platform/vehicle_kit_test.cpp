// The vehicle kit driven through real frames on real physics: the buses on a long flat slab.
#include <gtest/gtest.h>

#include <cmath>

#include "content/buses.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

float heading_deg(const SceneObject& object) {
    const Vec3 f = object.forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
}

class VehicleKitTest : public ::testing::Test {
protected:
    // A slab 400 m wide and 6 km long with its top at y = 0, running along +Z from z = -100.
    void SetUp() override {
        SceneObject& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 2900.0f});
        ground.add<Collider>().size = {400.0f, 1.0f, 6000.0f};
    }

    SceneObject& bus(int number, Vec3 at = Vec3(0.0f)) {
        SceneObject& made = build_driveable_bus(engine, nullptr, number);
        made.set_position(at);
        return made;
    }
    VehicleController& controller(SceneObject& bus) { return *bus.get<VehicleController>(); }
    RigidBody& body(SceneObject& bus) { return *bus.get<RigidBody>(); }
    void drive(float throttle, float steer = 0.0f) { engine.services().held_drive = {throttle, steer, false}; }

    // Steps until the bus stands still, returning how far it went meanwhile.
    float roll_to_a_stop(SceneObject& vehicle, float max_s) {
        const Vec3 from = vehicle.position();
        for (float t = 0.0f; t < max_s && std::abs(controller(vehicle).forward_speed_mps()) > 0.05f; t += kDt)
            engine.step(kDt);
        return distance(from, vehicle.position());
    }

    LogCapture log;
    Engine engine;
};

TEST_F(VehicleKitTest, FullThrottleReachesEachBusTopSpeedAndStaysUpright) {
    for (int number = 1; number <= kBusCount; ++number) {
        SCOPED_TRACE("bus " + std::to_string(number));
        SceneObject& vehicle = bus(number, {-150.0f + 60.0f * number, 0.0f, 0.0f});
        step_seconds(engine, 1.0f);
        drive(1.0f);
        float fastest_kmh = 0.0f, lowest_up = 1.0f;
        for (int frame = 0; frame < 60 * 90; ++frame) {
            engine.step(kDt);
            fastest_kmh = std::max(fastest_kmh, controller(vehicle).speed_kmh());
            lowest_up = std::min(lowest_up, vehicle.up().y);
        }
        const float top_kmh = bus_spec(number).tuning.top_speed_kmh;
        EXPECT_NEAR(fastest_kmh, top_kmh, 0.1f * top_kmh);
        EXPECT_GT(lowest_up, 0.98f);
        EXPECT_EQ(controller(vehicle).gear(), static_cast<int>(bus_spec(number).tuning.gear_ratios.size()));
        drive(0.0f);
        vehicle.destroy();
        step_frames(engine, 1);
    }
}

}  // namespace
