// The valet and the hand-over: the valet waiting under the canopy with his zone and arrow, the
// driver who walks over from the bus, the valet who walks back and drives, and the short scene in
// which the businessman's key passes to the valet, seen through its own camera.
#include <cmath>

#include "content/hotel_parts.h"
#include "content/shape_kit.h"
#include "game/game_keys.h"
#include "missions/parkingboy_script.h"
#include "missions/player_sit_in_car.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"
#include "vehicle/walker_autopilot.h"
#include "vehicle/walking_player.h"

namespace {
constexpr Vec3 kZoneSize_m{3.0f, 2.2f, 3.0f};
constexpr Vec3 kDriverBox_m{0.8f, 1.6f, 0.8f};
constexpr Vec3 kEnterVolume_m{1.0f, 1.4f, 1.0f};
constexpr float kTriggerLift_m = 0.3f;
constexpr float kEnterVolumeLift_m = 0.5f;  // clear of the ground: the volume offers the button on any touch
constexpr Colour kSuit{0.15f, 0.17f, 0.25f, 1.0f};
constexpr Colour kValetJacket{0.75f, 0.1f, 0.12f, 1.0f};
constexpr Colour kKeyGold{1.0f, 0.85f, 0.2f, 1.0f};

// A figure standing at `local` of `frame`, turned `yaw_deg` from the frame's heading.
SceneObject& figure_at(Engine& engine, SceneObject& parent, std::string name, const SiteFrame& frame, Vec3 local,
                       float yaw_deg, Colour shirt) {
    SceneObject& figure = build_figure(engine, parent, std::move(name), frame.point(local.x, local.z, local.y), shirt);
    figure.set_local_rotation(frame.rotation(yaw_deg));
    return figure;
}

// A walking character, hidden until someone gets out, facing the first point of its way; the hint
// shows while it is out.
SceneObject& walker(Engine& engine, SceneObject& level_root, std::string name, const SiteFrame& frame, Vec3 at,
                    Colour shirt, const HotelWidgets& widgets, const char* hint, const std::vector<Vec3>& route) {
    const Vec3 ahead = route.empty() ? Vec3(-1.0f, 0.0f, 0.0f) : route.front() - at;
    const float yaw_deg = glm::degrees(std::atan2(ahead.x, ahead.z));
    SceneObject& person = figure_at(engine, level_root, std::move(name), frame, at, yaw_deg, shirt);
    auto& walking = person.add<WalkingPlayer>();
    walking.joystick = widgets.joystick->get<OnScreenJoystick>();
    auto& pilot = person.add<WalkerAutopilot>();
    for (const Vec3& point : route) pilot.waypoints.push_back(level_root.transform_point(frame.point(point.x, point.z)));
    build_hint(engine, person, hint);
    person.hide();
    return person;
}

// The businessman and the valet face to face, each key at a hand, and the camera beside them.
void build_hand_over_scene(Engine& engine, SceneObject& level_root, const SiteFrame& frame, const HotelLayout& layout,
                           ParkingboyScript& script) {
    SceneObject& scene = engine.create("HandOverScene", &level_root);  // at the level root's origin, as `frame` is
    const Vec3 guest = layout.driver_arrives, valet = layout.valet_stand;
    figure_at(engine, scene, "HandOverBusinessman", frame, guest, 90.0f, kSuit);
    figure_at(engine, scene, "HandOverValet", frame, valet, -90.0f, kValetJacket);
    // Each key held out at chest height in front of its holder.
    const float hand_y = 1.15f;
    const Vec3 key_size{0.28f, 0.12f, 0.06f};
    const Colour key_glow{0.7f, 0.55f, 0.1f, 1.0f};
    SceneObject& guest_key = visual_part(engine, scene, "BusinessmanKey", Shape::box,
                                         frame.point(guest.x + 0.4f, guest.z, hand_y), key_size, kKeyGold, key_glow);
    SceneObject& valet_key = visual_part(engine, scene, "ValletBoyKey", Shape::box,
                                         frame.point(valet.x - 0.4f, valet.z, hand_y), key_size, kKeyGold, key_glow);
    guest_key.hide();
    valet_key.hide();
    const Vec3 between = (guest + valet) * 0.5f;
    SceneObject& camera = place(engine, level_root, "HandOverCamera", frame, {between.x - 1.6f, 1.8f, between.z + 4.2f});
    const Vec3 look_at = level_root.transform_point(frame.point(between.x, between.z, 1.2f));
    camera.set_rotation(look_rotation(look_at - camera.position()));
    camera.add<Camera>().depth = 2;
    camera.hide();
    scene.hide();
    script.parkingcharacters = scene;
    script.businessmankey = guest_key;
    script.valletboykey = valet_key;
    script.parkingcamera = camera;
}

void wire_enter_volume(SceneObject& valet, const HotelWidgets& widgets) {
    add_lifted_trigger(valet, kEnterVolume_m, kEnterVolumeLift_m);
    auto& volume = valet.add<PlayerSitInCar>();
    volume.player = valet;
    volume.enterCarButton = widgets.enter_button;
    volume.joystick = widgets.joystick;
    volume.exitButton = widgets.valet_at_the_wheel;
}
}  // namespace

ParkingboyScript& build_valet(Engine& engine, SceneObject& level_root, const SiteFrame& frame,
                              const HotelLayout& layout, const HotelWidgets& widgets, SceneObject& final_path,
                              SceneObject* chase_camera) {
    SceneObject& zone = place(engine, level_root, "ValetZone", frame, layout.valet_stand);
    add_lifted_trigger(zone, kZoneSize_m, kTriggerLift_m).set_enabled(false);
    // A trigger pair needs a body on one side. The zone carries it, not the driver: he has no
    // pair with the hotel bay, whose leave would bring back the way to the bay as he walks by.
    auto& body = zone.add<RigidBody>();
    body.set_kinematic(true);
    body.use_gravity = false;
    auto& script = zone.add<ParkingboyScript>();
    // Over the valet's head while the driver is to walk to him.
    SceneObject& arrow = visual_part(engine, zone, "ValetArrow", Shape::cone, {0.0f, 3.4f, 0.0f}, kWalkGoalMarkerSize_m,
                                     kWalkGoalColour, kWalkGoalGlow);
    arrow.set_local_euler_deg({180.0f, 0.0f, 0.0f});
    arrow.hide();
    script.arrow = arrow;
    script.fakeparkingboy = figure_at(engine, level_root, "StandingValet", frame, layout.valet_stand, -90.0f, kValetJacket);

    const float bay_x = layout.bay.x;
    SceneObject& driver = walker(engine, level_root, "Driver", frame, layout.driver_arrives, kSuit, widgets,
                                 "Walk to the valet at the hotel door",
                                 {{bay_x - 2.6f, 0, 8.6f}, {bay_x - 1.0f, 0, 9.5f}, layout.valet_stand - Vec3(0.9f, 0, 0)});
    driver.set_tag(tags::kParkingboy);
    add_lifted_trigger(driver, kDriverBox_m, kTriggerLift_m);
    script.myplayer = driver;

    // The valet walks from his stand to the bus's side and on into it until the volume touches it.
    const Vec3 stand = layout.valet_stand;
    SceneObject& valet = walker(engine, level_root, "Valet", frame, stand, kValetJacket, widgets,
                                "Now the valet: get in and drive to the car park",
                                {{stand.x, 0, 4.0f}, {bay_x + 0.5f, 0, 1.0f}});
    wire_enter_volume(valet, widgets);
    script.parkingboyoriginal = valet;
    build_guide_path(engine, final_path, "ValetWalkPath", frame, {{stand.x - 0.3f, 0, 8.5f}, {stand.x, 0, 4.0f},
                                                                 {bay_x + 1.9f, 0, 1.5f}},
                     1.1f, {0.45f, 0.45f});

    script.finalparkingpath = final_path;
    script.parkingboydialouge = widgets.valet_dialog;
    script.maincamerahandle = chase_camera;
    build_hand_over_scene(engine, level_root, frame, layout, script);
    return script;
}
