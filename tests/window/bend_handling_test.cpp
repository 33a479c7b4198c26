// Every bus as a person drives it by keyboard (steering builds up as the window's keys do): it runs
// straight with no key held, holds a bend of the roads' lane radius at town speeds with the key held,
// whether the driver holds its speed or keeps the accelerator down, and on the first right bend of
// levels 3 and 4 keeps to its lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/buses.h"
#include "game/game_keys.h"
#include "game/road.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"
#include "platform/window/input.h"
#include "tests/flow/level1_fixture.h"
#include "tests/support/test_support.h"
#include "vehicle/vehicle_manager_script.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr float kLookAhead_m = 8.0f;  // where the driver looks along the lane
constexpr float kDeadBand_deg = 3.0f;  // the lane this far off the nose is straight ahead to the driver
constexpr float kGapToLaneEdge_m = Road::kLaneOffset_m - 1.3f;  // a bus's side to its lane's lines

float heading_deg(const SceneObject& object) { return glm::degrees(std::atan2(object.forward().x, object.forward().z)); }

// What the driver's feet do: hold the speed the bend was entered at, or keep the accelerator down.
enum class Feet { hold_speed, accelerator_down };

float throttle_for(Feet feet, float speed_mps, float wanted_mps) {
    if (feet == Feet::accelerator_down) return 1.0f;
    return std::clamp((wanted_mps - speed_mps) * 0.8f, -0.3f, 1.0f);
}

// One bus on flat ground, driven by ramped keys.
class FlatGround {
public:
    explicit FlatGround(int number) {
        SceneObject& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 300.0f});
        ground.add<Collider>().size = {800.0f, 1.0f, 1000.0f};
        vehicle = &build_driveable_bus(engine, nullptr, number);
    }
    VehicleController& kit() { return *vehicle->get<VehicleController>(); }
    void frame(float throttle, float wanted_steer) {
        key_steer = ramp_key_steer(key_steer, wanted_steer, kDt);
        engine.services().held_drive = {throttle, key_steer, false};
        engine.step(kDt);
    }

    Engine engine;
    SceneObject* vehicle = nullptr;
    float key_steer = 0.0f;
};

struct BendCase {
    int bus;
    float kmh;
    Feet feet;
};

// Brought up to speed straight, then the right key held down: the path tightens to the lane's
// radius within a moment and the bus never speeds up out of the bend.
TEST(KeyHeldInABend, EveryBusTurnsTighterThanTheLaneAtTownSpeeds) {
    std::vector<BendCase> cases;
    for (int bus = 1; bus <= kBusCount; ++bus) {
        for (float kmh : {25.0f, 30.0f, 35.0f}) cases.push_back({bus, kmh, Feet::hold_speed});
        cases.push_back({bus, 30.0f, Feet::accelerator_down});
    }
    for (const BendCase& c : cases) {
        SCOPED_TRACE("bus " + std::to_string(c.bus) + " at " + std::to_string(int(c.kmh)) + " km/h" +
                     (c.feet == Feet::accelerator_down ? ", accelerator down" : ""));
        FlatGround rig(c.bus);
        const float wanted_mps = c.kmh / 3.6f;
        for (int i = 0; i < 60 * 20 && rig.kit().forward_speed_mps() < wanted_mps; ++i) rig.frame(1.0f, 0.0f);
        for (int i = 0; i < 60 * 2; ++i) rig.frame(throttle_for(Feet::hold_speed, rig.kit().forward_speed_mps(), wanted_mps), 0.0f);
        const float start_deg = heading_deg(*rig.vehicle);
        float tightest_m = INFINITY, fastest_mps = 0.0f, reached_lane_s = INFINITY;
        for (int i = 0; i < 60 * 6 && std::abs(std::remainder(heading_deg(*rig.vehicle) - start_deg, 360.0f)) < 90.0f; ++i) {
            rig.frame(throttle_for(c.feet, rig.kit().forward_speed_mps(), wanted_mps), 1.0f);
            const float speed_mps = rig.kit().forward_speed_mps();
            const float radius_m = speed_mps / std::max(std::abs(rig.vehicle->get<RigidBody>()->angular_velocity().y), 1e-4f);
            tightest_m = std::min(tightest_m, radius_m);
            fastest_mps = std::max(fastest_mps, speed_mps);
            if (radius_m <= Road::kBendLaneRadius_m) reached_lane_s = std::min(reached_lane_s, (i + 1) * kDt);
        }
        EXPECT_LT(tightest_m, Road::kBendLaneRadius_m - 1.0f);
        EXPECT_LT(reached_lane_s, 0.9f) << "seconds from key down to the lane's radius";
        EXPECT_LT(fastest_mps * 3.6f, c.kmh + 3.0f) << "sped up out of the bend";
    }
}

// The roads of levels 3 and 4 as played, on every bus.
class LevelRoadDriving : public Level1Test, public ::testing::WithParamInterface<int> {
protected:
    SceneObject& bus() { return *VehicleManagerScript::SelectedCar.object(); }
    VehicleController& kit() { return *bus().get<VehicleController>(); }
    const Road& road() { return engine.find_first<LevelRoad>()->road; }
    float along() { return road().along_nearest(bus().position()); }
    // Right of the lane's middle, in metres.
    float off_lane_m() {
        const float at_m = along();
        return glm::dot(bus().position() - road().lane_point(at_m), road().right_at(at_m));
    }
    void frame(float throttle, float wanted_steer) {
        key_steer = ramp_key_steer(key_steer, wanted_steer, kDt_s);
        engine.services().held_drive = {throttle, key_steer, false};
        step_frames(engine, 1, kDt_s);
    }
    void start(int level) {
        start_level(level, GetParam());
        confirm_objective();
        key_steer = 0.0f;
    }
    float key_steer = 0.0f;
};

// Full throttle with no key held: the bus keeps to the middle of its lane and its heading.
TEST_P(LevelRoadDriving, NoKeyHeldRunsStraightDownTheLane) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        start(level);
        const float from_deg = heading_deg(bus());
        const float from_m = along();
        constexpr float kStraight_m = 80.0f;  // the first straight, short of any bend
        while (along() < from_m + kStraight_m) frame(1.0f, 0.0f);
        EXPECT_LT(std::abs(off_lane_m()), 0.3f * kStraight_m / 100.0f) << "metres of drift";
        EXPECT_LT(std::abs(heading_deg(bus()) - from_deg), 0.1f);
    }
}

// Braked to 30 km/h before the first right bend, the driver holds a key while the lane a little way
// ahead lies off to that side, keeping the accelerator down through the bend: the bus's sides
// stay between its lane's lines.
TEST_P(LevelRoadDriving, AtThirtyTheFirstRightBendIsTakenInLaneWithTheAcceleratorDown) {
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        start(level);
        const float corner_m = road().along_of_point(1);
        const float arc_m = corner_m - road().bend_reach_m(1, Road::kLaneOffset_m);
        float widest_m = 0.0f, innermost_m = 0.0f;
        for (int i = 0; i < 60 * 40 && along() < corner_m + 25.0f; ++i) {
            const Vec3 aim = bus().inverse_transform_point(road().lane_point(along() + kLookAhead_m));
            const float bearing_deg = glm::degrees(std::atan2(aim.x, aim.z));
            const bool in_bend = along() > arc_m - 1.0f;
            const float throttle = in_bend ? 1.0f : throttle_for(Feet::hold_speed, kit().forward_speed_mps(), 30.0f / 3.6f);
            frame(throttle, bearing_deg > kDeadBand_deg ? 1.0f : bearing_deg < -kDeadBand_deg ? -1.0f : 0.0f);
            if (in_bend) widest_m = std::max(widest_m, -off_lane_m()), innermost_m = std::max(innermost_m, off_lane_m());
        }
        EXPECT_GT(along(), corner_m + 25.0f) << "through the bend";
        EXPECT_LT(widest_m, kGapToLaneEdge_m) << "metres out of the bend from the lane's middle";
        EXPECT_LT(innermost_m, kGapToLaneEdge_m) << "metres into the bend from the lane's middle";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBus, LevelRoadDriving, ::testing::Range(1, kBusCount + 1),
                         [](const auto& info) { return "Bus" + std::to_string(info.param); });
}  // namespace
