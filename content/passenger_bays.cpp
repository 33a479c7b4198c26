#include "content/passenger_bays.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "game/guide_target.h"
#include "game/game_keys.h"
#include "missions/bay_outline.h"
#include "missions/parking_meter_display.h"
#include "missions/passenger_end_position.h"
#include "missions/passenger_end_position_final_position.h"
#include "platform/engine.h"
#include "platform/path_mover.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"

namespace {
// In the bay's own frame: +X towards the kerb, +Z the way the parked bus faces.
// The box takes the longest bus and half its length again, so a bus rolls in along the lane and
// stops without reversing. The trigger is small: a bus touches it only with its middle in the box.
constexpr Vec3 kTriggerSize_m{1.5f, 3.0f, 7.0f};
constexpr Vec2 kLinesSize_m{4.0f, 19.0f};
constexpr float kLineWidth_m = 0.18f;
constexpr float kPaintHeight_m = 0.09f;       // just above the road surface
constexpr float kArrowHeight_m = 7.0f;
constexpr float kDoorZ_m = 3.5f;              // the bus's front door, along the bay
constexpr float kBesideDoorX_m = 2.0f;        // clear of the bus's side
// Just past the road's edge, a couple of steps from the door, so boarding takes a moment only.
constexpr float kStopKerbX_m = 4.5f;          // where the stop's passengers wait
constexpr float kTerminalKerbX_m = 4.5f;      // where the terminal's passengers walk to
constexpr float kWalkSpeed_mps = 1.5f;
constexpr Vec3 kPassengerBox_m{1.0f, 1.8f, 1.0f};
constexpr Vec3 kEndVolumeSize_m{1.5f, 2.0f, 1.5f};
// Ahead of the bus on the kerb side, looking back at the door and the passengers.
constexpr Vec3 kParkingCameraAt{7.5f, 4.5f, 17.0f};
constexpr Vec3 kParkingCameraLooksAt{2.5f, 1.0f, 1.5f};
// Roadside scenery here would stand in the passengers' way or the parking camera's view: circles
// along the kerb side of the bay, from 10 m behind it to 24 m ahead.
constexpr float kClearingX_m = 10.0f;
constexpr float kClearingZs_m[] = {-3.0f, 7.0f, 17.0f};
constexpr float kClearingRadius_m = 7.0f;

constexpr Colour kBayPaint{1.0f, 0.82f, 0.1f, 1.0f};
constexpr Colour kArrowGlow{0.6f, 0.45f, 0.0f, 1.0f};
constexpr Colour kShirts[] = {{0.85f, 0.25f, 0.25f, 1.0f}, {0.25f, 0.45f, 0.85f, 1.0f}, {0.3f, 0.7f, 0.35f, 1.0f}};
constexpr Colour kShelterColour{0.55f, 0.62f, 0.7f, 1.0f};

Vec3 ground_at(float x_m, float z_m) { return {x_m, 0.0f, z_m}; }

// Child 0 of a bay: the painted outline, hidden once the bus is parked.
SceneObject& build_bay_lines(Engine& engine, SceneObject& bay) {
    SceneObject& lines = engine.create("BayLines", &bay);
    const float half_x = kLinesSize_m.x * 0.5f, half_z = kLinesSize_m.y * 0.5f;
    const Vec3 strips[][2] = {
        {{-half_x, kPaintHeight_m, 0.0f}, {kLineWidth_m, 1.0f, kLinesSize_m.y}},
        {{half_x, kPaintHeight_m, 0.0f}, {kLineWidth_m, 1.0f, kLinesSize_m.y}},
        {{0.0f, kPaintHeight_m, -half_z}, {kLinesSize_m.x, 1.0f, kLineWidth_m}},
        {{0.0f, kPaintHeight_m, half_z}, {kLinesSize_m.x, 1.0f, kLineWidth_m}},
    };
    for (const auto& [at, size] : strips) {
        SceneObject& strip = engine.create("Line", &lines);
        strip.set_local_position(at);
        add_visual(strip, Shape::marking, size, Vec3(0.0f), kBayPaint).casts_shadow = false;
    }
    return lines;
}

void build_arrow(Engine& engine, SceneObject& bay) {
    SceneObject& arrow = engine.create(child_names::kArrow, &bay);
    arrow.set_local_position({0.0f, kArrowHeight_m, 0.0f});
    arrow.set_local_euler_deg({180.0f, 0.0f, 0.0f});  // the cone's tip points down at the bay
    add_visual(arrow, Shape::cone, {1.6f, 2.2f, 1.6f}, Vec3(0.0f), kBayPaint).emission = kArrowGlow;
}

// The fill meter at the top of the screen, hidden until the bus is in the bay.
UiImage& build_meter(Engine& engine, SceneObject& bay) {
    // Under the clock, clear of the result dialogs that open while it is still shown.
    const UiRect bar = ui_rect(0.5f, 0.0f, 0.0f, 112.0f, 420.0f, 36.0f);
    UiImage& meter = ui_image(engine, &bay, "ParkingMeter", "", bar, palette::kGo);
    meter.fill_method = FillMethod::horizontal;
    meter.set_fill_amount(0.0f);
    UiText& label = ui_text(engine, &meter.object(), "ParkingMeterLabel", "Parking", bar, 24.0f);
    auto& display = meter.object().add<ParkingMeterDisplay>();
    display.Meter = &meter;
    display.Label = label.object();
    meter.object().hide();
    return meter;
}

SceneObject& build_parking_camera(Engine& engine, SceneObject& bay) {
    SceneObject& camera = engine.create("ParkingCamera", &bay);
    camera.set_local_position(kParkingCameraAt);
    camera.set_rotation(look_rotation(bay.transform_point(kParkingCameraLooksAt) - camera.position()));
    camera.add<Camera>().depth = 1;
    camera.hide();
    return camera;
}

// The bay's child "Characters" and, as its first child, the walking group: it starts at `from`
// and walks to `to` (both in the bay's frame) once its path mover is enabled.
SceneObject& build_characters(Engine& engine, SceneObject& bay, Vec3 from, Vec3 to) {
    SceneObject& characters = engine.create(child_names::kCharacters, &bay);
    SceneObject& group = engine.create("Passengers", &characters);
    group.set_tag(tags::kPassengers);
    group.set_local_position(from);
    group.set_rotation(look_rotation(bay.transform_point(to) - bay.transform_point(from)));
    auto& collider = group.add<Collider>();
    collider.size = kPassengerBox_m;
    collider.centre = {0.0f, kPassengerBox_m.y * 0.5f, 0.0f};
    group.add<RigidBody>().set_kinematic(true);  // so the walk's end volume hears the group arrive
    auto& mover = group.add<PathMover>();
    mover.waypoints = {bay.transform_point(to)};
    mover.speed_mps = kWalkSpeed_mps;
    mover.set_enabled(false);
    group.add<Animator>().set_bool(anim_flags::kWalk, false);
    for (size_t i = 0; i < std::size(kShirts); ++i) {
        SceneObject& person = engine.create("Passenger " + std::to_string(i + 1), &group);
        person.set_local_position({(static_cast<float>(i) - 1.0f) * 0.32f, 0.0f, (i % 2 ? -0.3f : 0.2f)});
        add_visual(person, Shape::person, {0.75f, 1.75f, 0.5f}, {0.0f, 0.875f, 0.0f}, kShirts[i]);
    }
    return characters;
}

// The trigger volume at the end of a walk, beside the bay under the level root, so it outlives a
// finished stop bay.
template <class Volume>
void build_end_volume(Engine& engine, SceneObject& level_root, const SceneObject& bay, std::string name, Vec3 at) {
    SceneObject& volume = engine.create(std::move(name), &level_root);
    volume.set_position(bay.transform_point(at + Vec3(0.0f, kEndVolumeSize_m.y * 0.5f, 0.0f)));
    volume.set_rotation(bay.rotation());
    auto& collider = volume.add<Collider>();
    collider.is_trigger = true;
    collider.size = kEndVolumeSize_m;
    volume.add<Volume>();
}

// A roof on a back wall at the kerb, standing under the level root so it stays when the bay goes.
void build_shelter(Engine& engine, SceneObject& level_root, const SceneObject& bay, std::string name, Vec3 at,
                   Vec3 size_m) {
    SceneObject& shelter = engine.create(std::move(name), &level_root);
    shelter.set_position(bay.transform_point(at));
    shelter.set_rotation(bay.rotation());
    add_visual(shelter, Shape::box, {size_m.x, 0.2f, size_m.z}, {0.0f, size_m.y, 0.0f}, kShelterColour);
    add_visual(shelter, Shape::box, {0.15f, size_m.y, size_m.z}, {size_m.x * 0.5f, size_m.y * 0.5f, 0.0f},
               kShelterColour);
    for (float end : {-0.5f, 0.5f})
        add_visual(shelter, Shape::box, {0.15f, size_m.y, 0.15f}, {-size_m.x * 0.5f, size_m.y * 0.5f, end * size_m.z},
                   kShelterColour);
}

// The bay object with what both bays carry, in child order: lines (child 0), arrow, Characters.
SceneObject& build_bay_object(Engine& engine, SceneObject& level_root, std::string name, const BaySite& site,
                              Vec3 walk_from, Vec3 walk_to) {
    SceneObject& bay = engine.create(std::move(name), &level_root);
    bay.set_local_position(site.centre);
    bay.set_local_euler_deg({0.0f, site.heading_deg, 0.0f});
    auto& trigger = bay.add<Collider>();
    trigger.is_trigger = true;
    trigger.size = kTriggerSize_m;
    trigger.centre = {0.0f, kTriggerSize_m.y * 0.5f, 0.0f};
    bay.add<BayOutline>().Lines = build_bay_lines(engine, bay);
    build_arrow(engine, bay);
    build_characters(engine, bay, walk_from, walk_to);
    return bay;
}

// The bay as the player's next goal: its mark on the minimap and the guide's hints. Near the
// bay the hint is the same for both: stand in the painted box until the meter is full, and short of
// it or past it, move on into it.
GuideTarget& mark_goal(SceneObject& bay, std::string far_hint, std::string action_hint) {
    bay.add<MapMark>();
    auto& goal = bay.add<GuideTarget>();
    goal.far_hint = std::move(far_hint);
    goal.near_hint = "Park inside the yellow box and wait for the meter";
    goal.ahead_hint = "Park: drive on into the yellow box";
    goal.behind_hint = "Park: back up into the yellow box";
    goal.action_hint = std::move(action_hint);
    return goal;
}

// The fields both bays fill the same way. Every bus of "Cars" is listed, so whichever bus is
// driven is snapped and frozen.
void wire_bay(Engine& engine, ParkingBay& script, SceneObject& bay, const BaySite& site) {
    script.parkingImage = &build_meter(engine, bay);
    script.ParkingCamera = build_parking_camera(engine, bay);
    script.MainCamera = site.chase_camera;
    if (site.buses)
        for (SceneObject* bus : site.buses->children()) script.Buses.emplace_back(bus);
}
}  // namespace

FinalPositionScript& build_terminal_bay(Engine& engine, SceneObject& level_root, const BaySite& site) {
    const Vec3 beside_door = ground_at(kBesideDoorX_m, kDoorZ_m);
    const Vec3 kerb = ground_at(kTerminalKerbX_m, kDoorZ_m + 1.5f);
    SceneObject& bay = build_bay_object(engine, level_root, "TerminalBay", site, beside_door, kerb);
    auto& script = bay.add<FinalPositionScript>();
    wire_bay(engine, script, bay, site);
    SceneObject* characters = bay.child(child_names::kCharacters);
    characters->hide();
    script.Characters = characters;
    build_shelter(engine, level_root, bay, "Terminal", ground_at(kTerminalKerbX_m + 3.0f, kDoorZ_m - 1.5f),
                  {4.0f, 3.6f, 10.0f});
    build_end_volume<PassengerEndPositionFinalPosition>(engine, level_root, bay, "TerminalPassengerEnd", kerb);
    mark_goal(bay, "Drive to the terminal", "").busy_hint = "The passengers are getting off: wait for them";
    bay.hide();
    return script;
}

ParkingPositionScript& build_stop_bay(Engine& engine, SceneObject& level_root, const BaySite& site,
                                      SceneObject* terminal_bay) {
    const Vec3 kerb = ground_at(kStopKerbX_m, kDoorZ_m);
    const Vec3 beside_door = ground_at(kBesideDoorX_m, kDoorZ_m);
    SceneObject& bay = build_bay_object(engine, level_root, "StopBay", site, kerb, beside_door);
    auto& script = bay.add<ParkingPositionScript>();
    wire_bay(engine, script, bay, site);
    UiButton& door = ui_button(engine, &bay, kDoorButtonName, "Open Door",
                               ui_rect(0.5f, 0.0f, 0.0f, kActionButtonY_px, 260.0f, 90.0f),
                               {bind_operation(script, "DoorOpenButtonClicked")}, palette::kGo);
    door.answers_enter_while_driving = true;
    door.object().hide();
    script.OpenGateButton = door.object();
    script.FinalPosition = terminal_bay;
    build_shelter(engine, level_root, bay, "Shelter", ground_at(kStopKerbX_m + 1.6f, kDoorZ_m), {1.6f, 2.6f, 4.0f});
    build_end_volume<PassengerEndPosition>(engine, level_root, bay, "StopPassengerEnd", beside_door);
    GuideTarget& goal = mark_goal(bay, "Drive to the bus stop", "");
    goal.action_button = kDoorButtonName;
    goal.action_hint = "Press Open Door (Enter) to let the passengers on";
    goal.busy_hint = "The passengers are getting on: wait for them";
    return script;
}

void keep_bay_clear(PieceContext& ctx, const BaySite& site) {
    const float yaw = glm::radians(site.heading_deg);
    const Vec3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)}, kerb{ahead.z, 0.0f, -ahead.x};
    for (float z_m : kClearingZs_m) ctx.keep_clear(site.centre + kerb * kClearingX_m + ahead * z_m, kClearingRadius_m);
}
