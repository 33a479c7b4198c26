#pragma once
// The hotel run built by the level content's own builder into the real gameplay scene, on a
// straight test road of its own beside the first level's. The tests move the bus and the walkers
// by placement, as if driven or walked there, and press the run's buttons as a player would.
#include <algorithm>

#include "content/hotel_parts.h"
#include "content/shipped_levels.h"
#include "missions/hotel_parking_script.h"
#include "missions/hotelfinallparking.h"
#include "missions/parkingboy_script.h"
#include "platform/physics.h"
#include "tests/flow/level1_fixture.h"

class HotelRunTest : public Level1Test {
protected:
    static constexpr float kHotelAlong_m = 60.0f;
    static constexpr float kCarParkAlong_m = 180.0f;

    // Starts level 1 with bus `bus`, confirms it and adds the hotel run beside it.
    void start_run(int bus = 1) {
        bus_number = bus;
        start_level(0, bus);
        confirm_objective();
        road = Road({{150.0f, 0.0f, -60.0f}, {150.0f, 0.0f, 200.0f}}, 12.0f);
        SceneObject& root = engine.create("HotelTestLevel");
        PieceContext ctx(engine, root, road, PieceSite{road.point_at(kHotelAlong_m), 0.0f, kHotelAlong_m},
                         played_level_scene(controller(), object("Main Camera")), "hotel");
        build_hotel_run(ctx, kHotelAlong_m, kCarParkAlong_m);
        route_steps = ctx.route_steps;
        run_s(0.5f);
    }

    SceneObject& bus() { return *object(names::kCars).child(static_cast<size_t>(bus_number - 1)); }
    bool is_frozen() { return bus().get<RigidBody>()->is_kinematic(); }
    HotelParkingScript& hotel_bay() { return *engine.find_first<HotelParkingScript>(); }
    ParkingboyScript& valet() { return *engine.find_first<ParkingboyScript>(); }
    Hotelfinallparking& final_bay() {
        Hotelfinallparking* found = nullptr;
        engine.for_each_object([&](SceneObject& o) {
            if (!found) found = o.get<Hotelfinallparking>();
        });
        return *found;
    }
    bool self_shown(const Ref<>& field) { return field->is_shown_self(); }
    bool shown(std::string_view name) { return object(name).is_shown(); }
    bool game_buttons_shown() { return object("PauseButton").is_shown_self(); }
    float hotel_meter() { return hotel_bay().parkingimage->fill_amount(); }
    bool hotel_meter_on() { return hotel_bay().parkingimage->is_enabled(); }

    // The bus set down over `spot`, facing along the road, as if driven there.
    void set_bus_at(const SceneObject& spot, Vec3 offset_m = Vec3(0.0f)) {
        const Vec3 at = spot.transform_point(offset_m);
        bus().set_position({at.x, bus().position().y, at.z});
        bus().set_rotation(quat_from_euler_deg({0.0f, 0.0f, 0.0f}));
    }
    void move_bus_away() { set_bus_at(hotel_bay().object(), {-30.0f, 0.0f, 0.0f}); }
    void park_at_hotel() {
        set_bus_at(hotel_bay().object());
        run_s(1.3f);
    }
    // Parks, confirms the hotel dialog, gets out and walks into the valet zone.
    void walk_to_valet() {
        park_at_hotel();
        press(kHotelOkButton);
        press(kExitCarButton);
        run_s(0.2f);
        object("Driver").set_position(valet().object().position());
        run_s(0.2f);
    }
    // Through the hand-over: the valet is out and the final path shown.
    void hand_over() {
        walk_to_valet();
        press(kValetOkButton);
        run_s(3.2f);
    }
    // The valet walks into the bus's side and gets in.
    void valet_gets_in() {
        object("Valet").set_position(bus().transform_point({1.6f, 0.0f, 0.0f}));
        run_s(0.2f);
        press(kEnterCarButton);
        run_s(0.2f);
    }
    int logged(std::string_view line) {
        return static_cast<int>(std::count(log.debug.begin(), log.debug.end(), std::string(line)));
    }
    int completions() {
        return static_cast<int>(std::count_if(log.debug.begin(), log.debug.end(), [](const std::string& line) {
            return line.rfind("here Web are current level", 0) == 0;
        }));
    }

    int bus_number = 1;
    Road road;
    std::vector<PieceContext::PlacedStep> route_steps;
};
