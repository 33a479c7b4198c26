// A traffic car coming up to a standing bus, on real physics with the game's own bus and car: a
// bus anywhere across the car's path stops the car short of it, however little of the bus is in
// the way, so the car (moved by placement, it never gives way) does not shove the bus along; and
// a car and a standing bus each in the other's way end it by the car backing off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Flat ground, the game's bus 1 standing at `bus_at` facing `bus_heading_deg` (0: north), and
// sedans built by the level content's builder driving south down the car lane.
class BusOnTheCarLane {
protected:
    void build(Vec3 bus_at, float bus_heading_deg) {
        SceneObject& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add<Collider>().size = {200.0f, 1.0f, 400.0f};
        bus = &build_driveable_bus(engine, nullptr, 1);
        bus->set_position(bus_at);
        const float heading_rad = glm::radians(bus_heading_deg);
        bus->set_rotation(look_rotation({std::sin(heading_rad), 0.0f, std::cos(heading_rad)}));
        level = &engine.create("Level");
    }
    SceneObject& add_car(const char* name, float from_z, float speed_kmh, int colour_seed) {
        CarDrive drive;
        drive.path = {{kCarLane_x, 0.0f, from_z}, {kCarLane_x, 0.0f, -150.0f}};
        drive.speed_mps = speed_kmh / 3.6f;
        SceneObject& car = build_traffic_car(engine, *level, name, CarModel::sedan, drive, colour_seed);
        car_box_collider(car).set_enabled(true);
        return car;
    }

    Engine engine;
    SceneObject* bus = nullptr;
    SceneObject* level = nullptr;
};

class TrafficMeetsBus : public BusOnTheCarLane, public ::testing::TestWithParam<Stray> {
protected:
    void SetUp() override {
        build({GetParam().bus_x, 0.0f, 0.0f}, 0.0f);
        car = &add_car("Oncoming", 60.0f, 34.0f, 0);
    }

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

// A bus driven nose to nose with a car standing for it in the car's lane: neither could pass the
// other, so once the bus stands the car backs away a little (as far as its rear is clear), and it
// drives on again once the bus has gone. A bus standing with its tail to the car is only queued
// behind; the car waits there without backing.
struct Meeting {
    const char* what;
    float bus_heading_deg;  // 0: facing the car coming south
    bool car_behind;        // a second car follows the first
    bool backs_away;
};

void PrintTo(const Meeting& meeting, std::ostream* out) { *out << meeting.what; }

class CarMeetsStandingBus : public BusOnTheCarLane, public ::testing::TestWithParam<Meeting> {
protected:
    void SetUp() override {
        build({kCarLane_x, 0.0f, 0.0f}, GetParam().bus_heading_deg);
        car = &add_car("Oncoming", 40.0f, 30.0f, 0);
        if (GetParam().car_behind) follower = &add_car("Follower", 49.0f, 30.0f, 1);
    }
    void drive_for(DriveInput input, float seconds) {
        engine.services().held_drive = input;
        step_seconds(engine, seconds, kDt_s);
    }

    SceneObject* car = nullptr;
    SceneObject* follower = nullptr;
};

TEST_P(CarMeetsStandingBus, BacksAwayOnlyWhenEachIsInTheOthersWay) {
    const Meeting& meeting = GetParam();
    drive_for({}, 8.0f);  // the car comes up and stands short of the bus
    if (meeting.bus_heading_deg == 0.0f) drive_for({0.25f, 0.0f, false}, 4.0f);  // up to the car's bumper
    const float stood_z = car->position().z;
    drive_for({0.0f, 0.0f, false, true}, 4.0f);
    const float backed_m = car->position().z - stood_z;  // the car drives south, so back is north
    const auto* follow = car->get<TrafficFollow>();
    if (meeting.backs_away) {
        EXPECT_GT(backed_m, 1.0f);
        EXPECT_LE(backed_m, follow->back_off_most_m + 1e-3f);
    } else {
        EXPECT_LT(backed_m, 1e-3f) << "backed away from a bus it was only queued behind";
    }
    if (follower) {
        const float gap_m = follower->position().z - car->position().z - 2.0f * follow->front_m;
        EXPECT_GT(gap_m, 0.5f) << "backed into the car behind";
    }
    bus->set_position({kCarLane_x + 30.0f, 0.0f, 0.0f});  // the bus gone from the lane
    step_seconds(engine, 25.0f, kDt_s);
    EXPECT_LT(car->position().z, -60.0f) << "drove on once the bus had gone";
}

INSTANTIATE_TEST_SUITE_P(Meetings, CarMeetsStandingBus,
                         ::testing::Values(Meeting{"bus nose to nose with the car", 0.0f, false, true},
                                           Meeting{"nose to nose, another car close behind", 0.0f, true, true},
                                           Meeting{"bus facing away, the car queued behind it", 180.0f, false, false}));
}  // namespace
