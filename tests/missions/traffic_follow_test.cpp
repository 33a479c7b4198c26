// A traffic car coming up to a standing bus, on real physics with the game's own bus and car: a
// bus anywhere across the car's path stops the car short of it, however little of the bus is in
// the way, so the car (moved by placement, it never gives way) does not shove the bus along.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "content/buses.h"
#include "content/traffic_cars.h"
#include "missions/traffic_follow.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"

namespace {
constexpr float kDt_s = 1.0f / 60.0f;
constexpr float kCarLane_x = -3.0f;  // the car drives south down this line

struct Stray {
    const char* what;
    float bus_x;      // the bus's middle; it is 2.55 m wide, the sedan 1.8 m
    bool in_the_way;
};

void PrintTo(const Stray& stray, std::ostream* out) { *out << stray.what; }

class TrafficMeetsBus : public ::testing::TestWithParam<Stray> {
protected:
    void SetUp() override {
        SceneObject& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add<Collider>().size = {200.0f, 1.0f, 400.0f};
        bus = &build_driveable_bus(engine, nullptr, 1);
        bus->set_position({GetParam().bus_x, 0.0f, 0.0f});
        SceneObject& level = engine.create("Level");
        CarDrive drive;
        drive.path = {{kCarLane_x, 0.0f, 60.0f}, {kCarLane_x, 0.0f, -150.0f}};
        drive.speed_mps = 34.0f / 3.6f;
        car = &build_traffic_car(engine, level, "Oncoming", CarModel::sedan, drive, 0);
        car_box_collider(*car).set_enabled(true);
    }

    Engine engine;
    SceneObject* bus = nullptr;
    SceneObject* car = nullptr;
};

TEST_P(TrafficMeetsBus, StopsShortOfABusInItsPathAndPassesOneBeside) {
    const Vec3 parked = bus->position();
    float fastest_bus_kmh = 0.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine.step(kDt_s);
        fastest_bus_kmh = std::max(fastest_bus_kmh, glm::length(bus->get<RigidBody>()->velocity()) * 3.6f);
    }
    EXPECT_LT(flat_distance(parked, bus->position()), 0.2f) << "the bus was not shoved";
    EXPECT_LT(fastest_bus_kmh, 3.0f);
    const float bus_front_z = bus_spec(1).size_m.z * 0.5f;
    if (GetParam().in_the_way) {
        EXPECT_GT(car->position().z, bus_front_z) << "the car stands in front of the bus";
        EXPECT_LT(car->position().z, bus_front_z + 12.0f) << "close up, as traffic queues";
    } else {
        EXPECT_LT(car->position().z, -60.0f) << "drove on past";
    }
}

INSTANTIATE_TEST_SUITE_P(Strays, TrafficMeetsBus,
                         ::testing::Values(Stray{"bus squarely in the lane", kCarLane_x, true},
                                           Stray{"bus 0.3 m into the lane from the east", kCarLane_x + 1.875f, true},
                                           Stray{"bus 0.3 m into the lane from the west", kCarLane_x - 1.875f, true},
                                           Stray{"bus 0.3 m clear beside the car", kCarLane_x + 2.475f, false}));
}  // namespace
