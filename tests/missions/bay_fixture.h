#pragma once
// A small scene for the passenger bays: the five buses under "Cars" as placement moves them (their
// own colliders on kinematic bodies, build_placed_bus), a driving camera, and a level root
// holding a stop bay and a terminal bay built by the level content's own builders.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "content/passenger_bays.h"
#include "game/game_keys.h"
#include "platform/path_mover.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"

class BayTest : public ::testing::Test {
protected:
    static constexpr float kDt_s = 1.0f / 60.0f;
    static constexpr BaySite kStopSite{{0.0f, 0.0f, 0.0f}, 90.0f};
    static constexpr BaySite kTerminalSite{{200.0f, 0.0f, 0.0f}, 0.0f};
    static constexpr Vec3 kFarAway{0.0f, 0.0f, -100.0f};

    void SetUp() override {
        SceneObject& cars = engine.create(names::kCars);
        for (int number = 1; number <= kBusCount; ++number) {
            SceneObject& bus = build_placed_bus(engine, &cars, "Bus " + std::to_string(number), number);
            bus.set_position(kFarAway + Vec3(20.0f * number, 0.0f, 0.0f));
            if (number != 1) bus.hide();
        }
        main_camera = &engine.create("Main Camera");
        main_camera->add<ChaseCamera>();
        root = &engine.create("Level");
        buses = &cars;
        terminal = &build_terminal_bay(engine, *root, wired(kTerminalSite));
        stop = &build_stop_bay(engine, *root, wired(kStopSite), &terminal->object());
        step_frames(engine, 2, kDt_s);
    }

    // `site` with the scene's buses and driving camera, as the level build hands them to a bay.
    BaySite wired(BaySite site) const {
        site.buses = buses;
        site.chase_camera = main_camera;
        return site;
    }
    SceneObject& bus(int number) { return *engine.find_by_name_quiet(names::kCars)->children()[number - 1]; }
    bool is_frozen(int number) { return bus(number).get<RigidBody>()->is_kinematic(); }
    // Moves the bus by placement: its centre to the bay's, or `offset_m` off it in the bay's frame.
    void drive_bus_into(const SceneObject& bay, int number = 1, Vec3 offset_m = Vec3(0.0f)) {
        bus(number).set_position(bay.transform_point(offset_m));
    }
    void drive_bus_away(int number = 1) { bus(number).set_position(kFarAway); }
    void run_s(float seconds) { step_seconds(engine, seconds, kDt_s); }
    // Frame by frame until the bay has parked the bus, for at most two seconds.
    void run_until_parked(const ParkingBay& bay) {
        for (int frame = 0; frame < 120 && !is_parked(bay); ++frame) step_frames(engine, 1, kDt_s);
        ASSERT_TRUE(is_parked(bay));
    }

    bool is_parked(const ParkingBay& bay) { return bay.ParkingCamera->is_shown_self(); }
    float meter(const ParkingBay& bay) { return bay.parkingImage->fill_amount(); }
    bool meter_shown(const ParkingBay& bay) { return bay.parkingImage->object().is_shown_self(); }
    // What a player sees of the meter: its bar enabled and its caption shown.
    bool meter_drawn(const ParkingBay& bay) {
        return bay.parkingImage->is_enabled() && bay.parkingImage->object().child(0)->is_shown_self();
    }
    SceneObject& walker(const ParkingBay& bay) { return *bay.object().child(child_names::kCharacters)->child(0); }
    bool is_walking(const ParkingBay& bay) { return walker(bay).get<PathMover>()->is_enabled(); }
    ParkingPositionScript& stop_bay() { return *stop.get(); }
    SceneObject& door_button() { return *stop->OpenGateButton.get(); }

    // Parks the bus in the stop bay, presses the door and lets the passenger walk on.
    void finish_stop() {
        drive_bus_into(stop->object());
        run_s(1.2f);
        ASSERT_TRUE(engine.press_button(door_button()));
        run_s(5.0f);
    }

    LogCapture log;
    Engine engine;
    SceneObject* buses = nullptr;
    SceneObject* main_camera = nullptr;
    SceneObject* root = nullptr;
    FinalPositionScript* terminal = nullptr;
    Ref<ParkingPositionScript> stop;  // empty once the finished stop bay has left the scene
};
