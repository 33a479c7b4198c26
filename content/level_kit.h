#pragma once
// Pieces for building level environments: the ground, roads laid along a route, trees and
// buildings. Everything sits on the ground plane (top at y = 0); +Z is north, +X east, metres.
// Roads, ground and buildings are solid; trees are solid at the trunk only.
#include <cstdint>
#include <string>
#include <vector>

#include "content/level_piece.h"
#include "platform/components.h"

class Engine;

namespace level_colours {
inline constexpr Colour kGrass{0.36f, 0.58f, 0.27f, 1.0f};
inline constexpr Colour kDryGrass{0.62f, 0.60f, 0.34f, 1.0f};
inline constexpr Colour kSand{0.80f, 0.72f, 0.50f, 1.0f};
inline constexpr Colour kAsphalt{0.22f, 0.23f, 0.25f, 1.0f};
inline constexpr Colour kLeaves{0.20f, 0.48f, 0.22f, 1.0f};
}  // namespace level_colours

// A flat ground slab of `size_m` (x, z) centred on `centre`, its top at y = 0.
SceneObject& build_ground(Engine& engine, SceneObject* parent, Vec3 centre, Vec2 size_m,
                          Colour colour = level_colours::kGrass);
// A straight road from `from` to `to` (y ignored), `width_m` wide, lying on the ground.
SceneObject& build_road_segment(Engine& engine, SceneObject* parent, Vec3 from, Vec3 to, float width_m);
// A square of asphalt where two segments meet, covering their kerbs.
SceneObject& build_road_patch(Engine& engine, SceneObject* parent, Vec3 at, float width_m);
// A road through every point of `route` in order: the short pieces of an arc overlap at their
// joints, and a sharper bend gets a patch.
SceneObject& build_road(Engine& engine, SceneObject* parent, const std::vector<Vec3>& route, float width_m);
// A fence round the edge of the ground from `low` to `high` (x, z): posts and rails a player can
// see from afar, solid, so no bus drives off the end of the world.
SceneObject& build_world_edge(Engine& engine, SceneObject* parent, Vec3 low, Vec3 high);
SceneObject& build_tree(Engine& engine, SceneObject* parent, Vec3 at, float height_m,
                        Colour leaves = level_colours::kLeaves);
// A box building standing on the ground at `at`, turned `yaw_deg` about Y.
SceneObject& build_building(Engine& engine, SceneObject* parent, Vec3 at, Vec3 size_m, float yaw_deg, Colour colour);
struct SceneryOptions {
    uint32_t seed = 1;
    float density = 1.0f;  // 1: a tree every 22 m a side and a building every 45 m; 0: none
    // No tree or building stands with its foot inside one of these circles.
    std::vector<PieceContext::Clearing> clearings;
    // Other roads of the level (side roads, or the main road beside a side road), kept clear as
    // the route itself is.
    std::vector<std::vector<Vec3>> other_routes;
};
// Trees and buildings on both sides of every segment of `route`, kept clear of the whole road.
// The same options always give the same scenery.
SceneObject& build_roadside_scenery(Engine& engine, SceneObject* parent, const std::vector<Vec3>& route,
                                    float road_width_m, const SceneryOptions& options);

// Heading of the direction from `from` to `to` as a yaw in degrees (0 = north, 90 = east).
float heading_deg(Vec3 from, Vec3 to);
// Horizontal distance from `point` to the nearest segment of `route`.
float distance_to_route(Vec3 point, const std::vector<Vec3>& route);
