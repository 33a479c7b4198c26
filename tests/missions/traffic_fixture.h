#pragma once
// A small scene for the traffic police stop: ground, buses as placement moves them (their own
// "Player", "sitcar" and "challan" colliders on kinematic bodies, build_placed_bus), and
// traffic cars built by the level content's own builders, driving north on lanes of a straight road.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "content/police_stop.h"
#include "content/traffic_cars.h"
#include "missions/carsstop.h"
#include "platform/components.h"
#include "game/game_keys.h"
#include "missions/wheelrotation.h"
#include "platform/path_mover.h"
#include "tests/support/test_support.h"

class TrafficTest : public ::testing::Test {
protected:
    static constexpr float kDt_s = 1.0f / 60.0f;

    void SetUp() override {
        TrafficStop::TrafficCar = nullptr;
        SceneObject& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 200.0f});
        ground.add<Collider>().size = {400.0f, 1.0f, 800.0f};
        root = &engine.create("Level");
    }

    void TearDown() override {
        for (const std::string& line : log.errors) ADD_FAILURE() << "error line: " << line;
    }

    // A plain bus far to the west, out of everything's way until moved.
    SceneObject& add_bus(const std::string& name) {
        SceneObject& bus = build_placed_bus(engine, nullptr, name, 1);
        bus.set_position({-150.0f, 0.0f, -50.0f * static_cast<float>(buses.size() + 1)});
        buses.push_back(&bus);
        return bus;
    }

    // A drive north from z = `from_z` in lane x = `lane_x`, one way, that stop zones leave alone.
    static CarDrive north(float lane_x, float from_z, float speed_mps = 6.0f, float length_m = 400.0f) {
        CarDrive drive;
        drive.obeys_stop_zones = false;
        drive.path = {{lane_x, 0.0f, from_z}, {lane_x, 0.0f, from_z + length_m}};
        drive.speed_mps = speed_mps;
        return drive;
    }

    // Puts `bus` in `car`'s lane, `behind_m` behind the car's origin, facing the same way.
    void bring_bus_behind(SceneObject& bus, const SceneObject& car, float behind_m = 17.0f) {
        bus.set_position(car.transform_point({0.0f, 0.0f, -behind_m}));
        bus.set_rotation(car.rotation());
    }
    void send_away(SceneObject& bus) { bus.set_position({-150.0f, 0.0f, -400.0f}); }

    bool is_paused(const SceneObject& car) const { return car.get<PathMover>()->waiting; }
    bool wheels_spin(const SceneObject& car) const { return car.get<wheelrotation>()->is_enabled(); }
    SceneObject& path_of(const SceneObject& car) const {
        return *car.child(child_names::kParkingPathParent)->child(0);
    }
    int count(std::string_view line) const {
        return static_cast<int>(std::count(log.debug.begin(), log.debug.end(), std::string(line)));
    }
    // A stop zone across lane x = `lane_x` at z = `at_z`, 4 m wide and 3 m deep.
    SceneObject& add_zone(float lane_x, float at_z) {
        SceneObject& zone = engine.create("StopZone", root);
        zone.set_position({lane_x, 1.5f, at_z});
        auto& volume = zone.add<Collider>();
        volume.is_trigger = true;
        volume.size = {4.0f, 3.0f, 3.0f};
        zone.add<carsstop>();
        return zone;
    }
    // As the level's EnableTrafficColliders does a second after the start.
    void switch_on_box(SceneObject& car) { car_box_collider(car).set_enabled(true); }
    // Points a flaggable car's stop at a bare stand-in for the shared stop-car button.
    void give_button(SceneObject& car) {
        if (!stand_in_button) {
            stand_in_button = &engine.create("StopCarStandIn", root);
            stand_in_button->add<UiImage>();
            stand_in_button->hide();
        }
        car.get<TrafficStop>()->stopcarButton = *stand_in_button;
        car.get<TrafficStop>()->stopcarbuttonimage = stand_in_button->get<UiImage>();
    }
    void run_s(float seconds) { step_seconds(engine, seconds, kDt_s); }

    LogCapture log;
    Engine engine;
    SceneObject* root = nullptr;
    std::vector<SceneObject*> buses;
    SceneObject* stand_in_button = nullptr;
};
