#pragma once
// The hotel run's content, shared by its builders: the hotel with its forecourt bay, the valet and
// the hand-over scene, the valet car park with the final bay, and the on-screen widgets.
//
// Everything is laid out in a site frame on the road: the origin on the road's centre line, +Z the
// way the road is driven, +X to the driver's right, metres. The hotel and the car park stand on
// the right of the road; the buses' drivers get out on the left, by the driver's door.
#include <string>
#include <vector>

#include "content/level_piece.h"
#include "platform/components.h"
#include "platform/engine.h"

class HotelParkingScript;
class ParkingboyScript;
class DriverDoorScript;

// The whole run, under `ctx.level_root`: the hotel bay at `hotel_along_m` along the road, the
// final bay at `car_park_along_m`, and the autopilot's steps for both.
void build_hotel_run(PieceContext& ctx, float hotel_along_m, float car_park_along_m);

// A site frame in the level root's frame.
struct SiteFrame {
    Vec3 origin{0.0f};
    float heading_deg = 0.0f;

    Vec3 point(float x_m, float z_m, float y_m = 0.0f) const;
    // `yaw_deg` about Y from the frame's own heading.
    Quat rotation(float yaw_deg = 0.0f) const;
};

// The frame at `along_m` on `road`.
SiteFrame site_frame_on(const Road& road, float along_m);

// Where the hotel's pieces lie in its site frame, given the road's width.
struct HotelLayout {
    explicit HotelLayout(float road_width_m);
    float lay_by_x_m;       // the forecourt lane's middle, where the hotel bay is
    float facade_x_m;       // the hotel's front wall
    Vec3 bay;               // the hotel bay's centre
    Vec3 valet_stand;       // where the valet waits, under the canopy
    Vec3 driver_arrives;    // where the driver stops, facing the valet
};

// An object under `parent` placed at `local` of `frame`, turned `yaw_deg` from the frame's
// heading. `parent` must lie in the level root's frame (the level root itself, or a group at its
// origin).
SceneObject& place(Engine& engine, SceneObject& parent, std::string name, const SiteFrame& frame, Vec3 local,
                   float yaw_deg = 0.0f);
// A row of flat glowing marks along `points` (site frame), one every `spacing_m`.
SceneObject& build_guide_path(Engine& engine, SceneObject& parent, std::string name, const SiteFrame& frame,
                              const std::vector<Vec3>& points, float spacing_m, Vec2 mark_size_m);
// A painted bay outline of `size_m` (x, z) centred on `centre` of `parent`'s own frame.
void build_bay_outline(Engine& engine, SceneObject& parent, Vec3 centre, Vec2 size_m, Colour paint);
// A standing figure; `shirt` colours the person.
SceneObject& build_figure(Engine& engine, SceneObject& parent, std::string name, Vec3 local, Colour shirt);
// A trigger box of `size_m` whose underside is `lift_m` above the object's origin, so that it never
// touches the ground it stands on, its middle `ahead_m` along the object's +Z.
Collider& add_lifted_trigger(SceneObject& object, Vec3 size_m, float lift_m, float ahead_m = 0.0f);
// The painted outline of both hotel bays (across, along the road): the longest bus fits with
// room to spare at each end and about a metre either side.
inline constexpr Vec2 kHotelBayLines_m{4.6f, 16.0f};
// A bay's trigger: a narrow box along the middle of the bay, which every bus standing within the
// outline touches, whatever its length; the bay's script then checks the bus fits the outline.
Collider& add_bay_trigger(SceneObject& bay);

// The hotel building, its canopy and doorman area, the forecourt and the hotel bay with its meter,
// markings, guide path and valet path. Returns the bay's script, fields filled but the dialog.
// `buses` holds every bus, each frozen in the bay.
HotelParkingScript& build_hotel(Engine& engine, SceneObject& level_root, const SiteFrame& frame,
                                const HotelLayout& layout, SceneObject* buses);

// The widgets of the run, under the level root: the hotel and valet dialogs, the exit-car and
// enter-car buttons and the walking joystick, all hidden.
struct HotelWidgets {
    SceneObject* hotel_dialog = nullptr;
    SceneObject* valet_dialog = nullptr;
    SceneObject* exit_button = nullptr;         // at the hotel
    SceneObject* valet_at_the_wheel = nullptr;  // shown as the valet gets in: the final bay's guide
    SceneObject* enter_button = nullptr;
    SceneObject* joystick = nullptr;
};
HotelWidgets build_hotel_widgets(Engine& engine, SceneObject& level_root);
// A hidden exit-car button under `parent`, at `rect`.
SceneObject& build_exit_button(Engine& engine, SceneObject& parent, const char* name, UiRect rect);
// A line of advice at the top of the screen, under `parent`: it shows while `parent` does. For
// the walkers; while driving the level's guidance gives the hints.
UiText& build_hint(Engine& engine, SceneObject& parent, const std::string& text);
// Makes `marker` (shown while its bay is the goal) the goal of the level's guidance and its
// minimap: `far_hint` on the way, then the hint to park in the `paint` box.
void mark_bay_goal(SceneObject& marker, std::string far_hint, const char* paint);

// The names the autopilot's route presses.
// The markers over whom someone on foot must reach: the valet, then the bus.
inline constexpr Colour kWalkGoalColour{1.0f, 0.85f, 0.2f, 1.0f};
inline constexpr Colour kWalkGoalGlow{0.6f, 0.45f, 0.05f, 1.0f};
inline constexpr Vec3 kWalkGoalMarkerSize_m{1.0f, 1.3f, 1.0f};

inline constexpr const char* kHotelOkButton = "HotelOkButton";
inline constexpr const char* kExitCarButton = "ExitCarButton";
inline constexpr const char* kValetOkButton = "ValetOkButton";
inline constexpr const char* kEnterCarButton = "EnterCarButton";

// The valet zone with the standing valet and his arrow, the walking driver and the walking valet,
// the hand-over scene with its camera, wired into a ParkingboyScript. `final_path` is shown when
// the hand-over ends; the hand-over camera gives the view back to `chase_camera`.
ParkingboyScript& build_valet(Engine& engine, SceneObject& level_root, const SiteFrame& frame,
                              const HotelLayout& layout, const HotelWidgets& widgets, SceneObject& final_path,
                              SceneObject* chase_camera);

// The valet car park at `frame` with the final bay (hidden under `final_path`), its meter, its
// child "parking path" and a turning roof sign on every bus of `buses`. Returns the bay's
// "parking path".
SceneObject& build_valet_car_park(Engine& engine, SceneObject& level_root, const SiteFrame& frame, float road_width_m,
                          SceneObject& final_path, SceneObject* buses);
// Where the final bay's centre lies in the car park's site frame.
Vec3 final_bay_spot(float road_width_m);
