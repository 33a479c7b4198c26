// The hotel run as a piece of a level file:
//
//     [[piece]]
//     kind = "hotel"
//     at_m = 120          # the hotel bay, on the right of the road
//     car_park_at_m = 330 # the valet car park with the final bay, further on
//
// The bus parks in the hotel's forecourt, the driver gets out and walks to the valet, the keys
// change hands, and the player, now the valet, walks back, gets in and parks the bus in the car
// park. The run ends the level, so it shows no next mission.
#include <functional>

#include "content/course_kit.h"
#include "content/hotel_parts.h"
#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "courses/playercontroller.h"
#include "game/game_keys.h"
#include "missions/driver_door_script.h"
#include "missions/hotel_parking_script.h"
#include "missions/parkingboy_script.h"
#include "missions/player_sit_in_car.h"
#include "vehicle/walk_goal_marker.h"
#include "vehicle/walker_autopilot.h"

namespace {
constexpr float kMinCarParkGap_m = 90.0f;   // room to leave the forecourt and pull in again
constexpr float kSiteFootprint_m = 40.0f;
constexpr float kHotelClearing_m = 42.0f;
constexpr float kCarParkClearing_m = 32.0f;
constexpr float kApproach_kmh = 22.0f;
constexpr float kPullIn_kmh = 12.0f;
constexpr float kWalkWait_s = 60.0f;        // the longest the bus waits for someone on foot
constexpr float kParkedStand_s = 30.0f;     // longer than the final bay takes to end the level

struct HotelPlan {
    float hotel_along_m;
    float car_park_along_m;
};

RouteStep pass(Vec3 point, float speed_kmh) {
    RouteStep step;
    step.point = point;
    step.speed_kmh = speed_kmh;
    return step;
}

// Stands at `point` until `press` is shown and pressed (each wait at the bay is one such step).
RouteStep stand_and_press(Vec3 point, float stand_s, const char* press, float wait_s) {
    RouteStep step = pass(point, kPullIn_kmh);
    step.stop_s = stand_s;
    step.press = press;
    step.press_wait_s = wait_s;
    return step;
}

// Into a lay-by `bay` of `frame`: slow in the lane, swing across, stop in the bay.
void add_pull_in(PieceContext& ctx, float along_m, const SiteFrame& frame, Vec3 bay) {
    const float lane_x = Road::kLaneOffset_m;
    ctx.add_route_step(along_m - 30.0f, pass(frame.point(lane_x, -30.0f), kApproach_kmh));
    ctx.add_route_step(along_m - 13.0f, pass(frame.point(bay.x - 2.0f, -13.0f), kPullIn_kmh));
}

// How far the run at the hotel has come, read from what shows; the bay's steps are done in this
// order, so an autopilot taking over mid-way knows which one is next.
enum class HotelStage { arriving, parked, confirmed, driver_walking, handing_over, valet_walking, valet_driving };

struct HotelProgress {
    Ref<> dialog, exit_button, driver, hand_over, valet, way_on;

    static bool shows(const Ref<>& object) {
        const SceneObject* found = object.get();
        return found && found->is_shown();
    }
    HotelStage stage() const {
        if (shows(way_on)) return shows(valet) ? HotelStage::valet_walking : HotelStage::valet_driving;
        if (shows(hand_over)) return HotelStage::handing_over;
        if (shows(driver)) return HotelStage::driver_walking;
        if (shows(dialog)) return HotelStage::parked;
        if (shows(exit_button)) return HotelStage::confirmed;
        return HotelStage::arriving;
    }
    std::function<bool()> is_past(HotelStage stage_reached) const {
        return [progress = *this, stage_reached] { return progress.stage() >= stage_reached; };
    }
};

// The bus in the hotel bay: confirm the dialog, get out; then, while the driver walks, wait for
// the valet dialog, and while the valet walks back, for the enter-car button; then out to the lane.
void add_hotel_steps(PieceContext& ctx, const HotelPlan& plan, const SiteFrame& frame, const HotelLayout& layout,
                     const HotelProgress& progress) {
    const float at = plan.hotel_along_m;
    add_pull_in(ctx, at, frame, layout.bay);
    const Vec3 bay = frame.point(layout.bay.x, layout.bay.z);
    auto at_the_bay = [&](float along_m, RouteStep step, HotelStage done_at) {
        step.is_done = progress.is_past(done_at);
        ctx.add_route_step(along_m, std::move(step));
    };
    at_the_bay(at, stand_and_press(bay, 0.5f, kHotelOkButton, 30.0f), HotelStage::confirmed);
    at_the_bay(at + 0.01f, stand_and_press(bay, 0.2f, kExitCarButton, 10.0f), HotelStage::driver_walking);
    at_the_bay(at + 0.02f, stand_and_press(bay, 0.2f, kValetOkButton, kWalkWait_s), HotelStage::handing_over);
    // A moment's look at the enter-car button: the valet steps right up to the bus meanwhile.
    RouteStep get_in = stand_and_press(bay, 0.2f, kEnterCarButton, kWalkWait_s);
    get_in.press_delay_s = 0.3f;
    at_the_bay(at + 0.03f, get_in, HotelStage::valet_driving);
    ctx.add_route_step(at + 14.0f, pass(frame.point(layout.bay.x - 0.5f, 14.0f), kPullIn_kmh));
    ctx.add_route_step(at + 32.0f, pass(frame.point(Road::kLaneOffset_m, 32.0f), kApproach_kmh));
}

void add_car_park_steps(PieceContext& ctx, const HotelPlan& plan, const SiteFrame& frame) {
    const Vec3 spot = final_bay_spot(ctx.road.width_m());
    add_pull_in(ctx, plan.car_park_along_m, frame, spot);
    RouteStep park = pass(frame.point(spot.x, spot.z), kPullIn_kmh);
    park.stop_s = kParkedStand_s;
    ctx.add_route_step(plan.car_park_along_m, park);
}

// From the hotel bay back to the lane: shown with the valet, as the way on to the car park.
void build_way_out(Engine& engine, SceneObject& final_path, const SiteFrame& frame, const HotelLayout& layout) {
    build_guide_path(engine, final_path, "HotelWayOut", frame,
                     {{layout.bay.x, 0, 8.0f}, {layout.bay.x - 0.5f, 0, 14.0f}, {Road::kLaneOffset_m, 0, 32.0f},
                      {Road::kLaneOffset_m, 0, 44.0f}},
                     3.5f, {0.5f, 1.4f});
}

DriverDoorScript& build_driver_door(Engine& engine, SceneObject& run, const ParkingboyScript& valet,
                                    const HotelWidgets& widgets, SceneObject* buses) {
    auto& door = engine.create("DriverDoor", &run).add<DriverDoorScript>();
    door.cars = buses;
    door.driver = valet.myplayer;
    door.valet = valet.parkingboyoriginal;
    door.joystick = widgets.joystick;
    door.exit_buttons = {widgets.exit_button};
    return door;
}

// The marker over the bus while the valet walks back to it (the valet's own arrow marks him).
void build_bus_marker(Engine& engine, SceneObject& run, const ParkingboyScript& valet, const DriverDoorScript& door) {
    auto& marker = engine.create("BusMarker", &run).add<WalkGoalMarker>();
    marker.walker = valet.parkingboyoriginal;
    if (const SceneObject* cars = door.cars.get())
        for (SceneObject* bus : cars->children()) marker.goals.emplace_back(bus);
    marker.height_m = 5.2f;
    SceneObject& cone = visual_part(engine, marker.object(), "BusMarkerCone", Shape::cone, Vec3(0.0f), kWalkGoalMarkerSize_m,
                                    kWalkGoalColour, kWalkGoalGlow);
    cone.set_local_euler_deg({180.0f, 0.0f, 0.0f});  // the tip points down at the bus
    cone.hide();
    marker.marker = cone;
    // The valet's way ends beside a bus parked in the middle of the bay: on from there, he heads
    // for the bus wherever in the bay it was parked, until he touches it.
    if (auto* pilot = valet.parkingboyoriginal->get<WalkerAutopilot>()) pilot->goal = cone;
}

void bind(SceneObject* button, Behaviour& behaviour, const char* op) {
    button->get<UiButton>()->on_press.push_back(bind_operation(behaviour, op));
}

}  // namespace

void build_hotel_run(PieceContext& ctx, float hotel_along_m, float car_park_along_m) {
    const HotelPlan plan{hotel_along_m, car_park_along_m};
    Engine& engine = ctx.engine;
    SceneObject& run = engine.create("HotelRun", &ctx.level_root);
    const SiteFrame hotel_frame = site_frame_on(ctx.road, plan.hotel_along_m);
    const SiteFrame park_frame = site_frame_on(ctx.road, plan.car_park_along_m);
    const HotelLayout layout(ctx.road.width_m());

    SceneObject* buses = ctx.buses();
    HotelWidgets widgets = build_hotel_widgets(engine, run);
    HotelParkingScript& bay = build_hotel(engine, run, hotel_frame, layout, buses);
    SceneObject& final_path = engine.create("FinalParkingPath", &run);
    build_way_out(engine, final_path, hotel_frame, layout);
    SceneObject& final_guide = build_valet_car_park(engine, run, park_frame, ctx.road.width_m(), final_path, buses);
    // The valet drives straight to the car park: getting in shows him its bay's guide, and no
    // button to get out on the way.
    widgets.valet_at_the_wheel = &final_guide;
    final_path.hide();
    ParkingboyScript& valet = build_valet(engine, run, hotel_frame, layout, widgets, final_path, ctx.chase_camera());
    valet.parkingboypath = bay.parkingboypath;
    bay.exitcarbutton = widgets.exit_button;
    bay.hotelparkingobjectivedialouge = widgets.hotel_dialog;
    DriverDoorScript& door = build_driver_door(engine, run, valet, widgets, buses);
    build_bus_marker(engine, run, valet, door);

    bind(widgets.hotel_dialog->child(kHotelOkButton), bay, "OKhotelparkingobjectivedialougeclicked");
    bind(widgets.valet_dialog->child(kValetOkButton), valet, "parkingboyokbuttonclicked");
    bind(widgets.exit_button, door, "ExitCarButtonClicked");
    bind(widgets.enter_button, *valet.parkingboyoriginal->get<PlayerSitInCar>(), "EnterButtonClicked");
    // Whoever gets back in (the driver, or the valet after the hand-over) releases the bus.
    if (SceneObject* bus = ctx.driven_bus())
        if (auto* vehicle = bus->get<playercontroller>()) bind(widgets.enter_button, *vehicle, "enablecar");

    ctx.keep_clear(hotel_frame.point(layout.facade_x_m, 0.0f), kHotelClearing_m);
    ctx.keep_clear(park_frame.point(final_bay_spot(ctx.road.width_m()).x, 0.0f), kCarParkClearing_m);
    const HotelProgress progress{widgets.hotel_dialog, widgets.exit_button, valet.myplayer, valet.parkingcharacters,
                                 valet.parkingboyoriginal, final_path};
    add_hotel_steps(ctx, plan, hotel_frame, layout, progress);
    add_car_park_steps(ctx, plan, park_frame);
    ctx.mission_root = &run;
    ctx.add_checklist_step("Park at the hotel and hand the keys to the valet", run, &final_guide);
    ctx.add_checklist_step("As the valet, park the bus in the valet car park", final_guide);
}

namespace {
PiecePlan parse_hotel(PieceSettings& settings, const PieceSite& site, const Road& road) {
    constexpr const char* kKey = "car_park_at_m";
    constexpr float kUnread = -1.0f;  // what a value of the wrong type or out of range reads as
    HotelPlan plan{site.along_m, 0.0f};
    if (!settings.has(kKey)) {
        plan.car_park_along_m = settings.required_number(kKey, 0.0f, road.length_m());
    } else {
        plan.car_park_along_m = settings.number(kKey, kUnread, 0.0f, road.length_m());
        if (plan.car_park_along_m != kUnread && plan.car_park_along_m < plan.hotel_along_m + kMinCarParkGap_m)
            settings.error(kKey, "must lie at least " + std::to_string(static_cast<int>(kMinCarParkGap_m)) +
                                     " m past the hotel");
    }
    return {[plan](PieceContext& ctx) { build_hotel_run(ctx, plan.hotel_along_m, plan.car_park_along_m); },
            kSiteFootprint_m, true};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("hotel", parse_hotel);
