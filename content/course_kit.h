#pragma once
// What the challenge-course pieces share: trigger volumes, the arch that spans the road
// (checkpoint gates, the finish line) and the lateral place of a piece on the road.
#include <string>

#include "content/level_piece.h"
#include "platform/components.h"
#include "platform/physics.h"

// A trigger box on `object`, its bottom on the object's ground.
Collider& trigger_box(SceneObject& object, Vec3 size_m);

// An object at `along_m` on the road's centre line, turned the way the road runs.
SceneObject& across_road(Engine& engine, SceneObject& parent, std::string name, const Road& road, float along_m);
// Two posts beside the road and a banner over it, on an object made by across_road.
void build_arch(Engine& engine, SceneObject& arch, float road_width_m, Colour posts, Colour banner, Colour glow);

// How far right of the centre line (negative: left) the piece's site lies.
float site_offset_m(const PieceSite& site, const Road& road);

// `object` as the player's next goal while it is shown: its mark on the minimap and the guide's
// hints on the way and near it.
void mark_course_goal(SceneObject& object, std::string far_hint, std::string near_hint);

// Records one problem at `key` when any of `from_m` to `to_m` along the road lies at a bend: the
// piece's own route steps would pull the autopilot off the bend's arc.
void check_clear_of_bends(PieceSettings& settings, const Road& road, float from_m, float to_m, std::string_view key);

// How a coin looks: its trigger volume, the height and size of its disc, its colour and glow.
struct CoinLook {
    Vec3 volume_m;
    float height_m;
    Vec3 size_m;
    Colour colour;
    Colour glow;
    bool with_sparkle = true;
};
// On `coin`: a trigger volume, child 0 the pick-up sparkle (hidden until picked; left out when
// the look has none) and then the coin's visible disc, stood on its edge to face the oncoming
// bus, spinning and glowing.
void build_coin_parts(Engine& engine, SceneObject& coin, const CoinLook& look);

// A route step that drives through `point` at `speed_kmh`.
RouteStep pass_through(Vec3 point, float speed_kmh);
