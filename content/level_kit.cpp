/*
 * Turns plain measurements into scene objects: a builder creates a named object under the parent
 * it is given, adds Visuals and, for things that stop a bus, Colliders, and returns the object.
 * Composite builders call the simple ones, so a road is made of segments and patches, and scenery
 * of trees and buildings. Scenery walks a route segment by segment with one random generator
 * shared by them all, so the number and order of draws decide everything placed later. Distances
 * are measured on the ground plane, with heights dropped first.
 */
#include "content/level_kit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics.h"

namespace {
constexpr float kRoadThickness_m = 0.12f;   // the road mesh stands 0.036 m proud of the ground
constexpr float kPatchThickness_m = 0.13f;  // tall enough to cover the kerbs of the joining roads
constexpr float kTreeSpacing_m = 22.0f;
constexpr float kBuildingSpacing_m = 45.0f;
constexpr float kSceneryEndGap_m = 10.0f;   // nothing is placed this close to a segment's ends
constexpr float kFencePostStep_m = 6.0f;
constexpr float kFenceInset_m = 1.0f;
constexpr Colour kFenceColour{0.93f, 0.92f, 0.86f, 1.0f};
constexpr float kBendClear_m = 26.0f;       // no tree this close to a bend, where drivers cut the corner
constexpr float kSmoothJoint_deg = 20.0f;   // road segments meeting at a smaller angle overlap

constexpr Colour kBuildingColours[] = {
    {0.85f, 0.80f, 0.70f, 1.0f}, {0.72f, 0.44f, 0.36f, 1.0f}, {0.62f, 0.68f, 0.74f, 1.0f},
    {0.90f, 0.88f, 0.82f, 1.0f}, {0.55f, 0.60f, 0.52f, 1.0f}, {0.80f, 0.66f, 0.45f, 1.0f},
};
constexpr Colour kRoofColour{0.35f, 0.30f, 0.28f, 1.0f};

// A small deterministic generator, so a seed always lays out the same scenery.
class Scatter {
public:
    // The added constant keeps seed 0 from giving a zero state, which the shifts in next() could
    // never leave.
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    // Gives one of 10000 even steps from `low` up to, but not including, `high`: for 5 and 8, a
    // remainder of 5000 gives 6.5. A call moves the state on, so adding, dropping or reordering a
    // call changes all the scenery after it.
    float next(float low, float high) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return low + (high - low) * static_cast<float>(state_ % 10000u) / 10000.0f;
    }
    // An index from 0 to count - 1; `count` must be above zero. It uses up one draw, like next().
    int pick(int count) { return static_cast<int>(next(0.0f, static_cast<float>(count))) % count; }

private:
    uint32_t state_;
};

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Projects the point on the segment's line and clamps to its ends. For a segment from (0, 0) to
// (10, 0) and the point (5, 3) in x and z, t is 0.5 and the distance 3; for the point (14, 3), t
// is held at 1 and the distance is 5. Two equal ends would divide by zero, so t is then 0 and the
// distance is to `a`.
float distance_to_segment(Vec3 point, Vec3 a, Vec3 b) {
    const Vec3 p = flat(point), from = flat(a), along = flat(b) - from;
    const float length_sq = glm::dot(along, along);
    const float t = length_sq > 0.0f ? std::clamp(glm::dot(p - from, along) / length_sq, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (from + along * t));
}

void add_solid_box(SceneObject& object, Vec3 size, Vec3 centre) {
    auto& collider = object.add<Collider>();
    collider.shape = ColliderShape::box;
    collider.size = size;
    collider.centre = centre;
}

// A driver cuts the corners of the road's bends; no tree stands where a bus would.
bool is_near_bend(Vec3 spot, const std::vector<Vec3>& route) {
    // The first and last points are ends, not bends, so they are left out. Adding to `bend` rather
    // than subtracting from size() keeps an empty route from wrapping round.
    for (size_t bend = 1; bend + 1 < route.size(); ++bend)
        if (glm::length(flat(spot) - flat(route[bend])) < kBendClear_m) return true;
    return false;
}

// Inside a piece's clearing, or closer than `reach_m` to another road.
bool is_kept_clear(Vec3 spot, float reach_m, const SceneryOptions& options) {
    // A clearing is tested against the spot alone, so foliage or walls may still hang over its
    // edge; only the roads below take `reach_m` into account.
    for (const PieceContext::Clearing& clearing : options.clearings)
        if (glm::length(flat(spot) - flat(clearing.centre)) < clearing.radius_m) return true;
    for (const std::vector<Vec3>& route : options.other_routes)
        if (distance_to_route(spot, route) < reach_m) return true;
    return false;
}

// The generator is drawn in the same order whatever the clearings, so a clearing leaves a gap and
// never reshuffles the scenery around it.
void scatter_along(Engine& engine, SceneObject& group, const std::vector<Vec3>& route, size_t segment,
                   float road_width_m, const SceneryOptions& options, Scatter& scatter) {
    const Vec3 from = flat(route[segment]), to = flat(route[segment + 1]);
    const float length = glm::length(to - from);
    // Segments of 20 m or less get nothing, and leave before the first draw, so they do not move
    // the generator.
    if (length <= 2.0f * kSceneryEndGap_m) return;
    const Vec3 along = (to - from) / length;
    // The direction turned a quarter clockwise seen from above: for a road going north (0, 0, 1)
    // it is east (1, 0, 0).
    const Vec3 right{along.z, 0.0f, -along.x};
    const float half_road = road_width_m * 0.5f;

    // Density divides the spacing: 2 puts trees 11 m apart, 0.5 puts them 44 m apart.
    const float tree_spacing_m = kTreeSpacing_m / options.density;
    for (float t = kSceneryEndGap_m; t < length - kSceneryEndGap_m; t += tree_spacing_m) {
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 spot = from + along * (t + scatter.next(-3.0f, 3.0f)) +
                              right * side * (half_road + scatter.next(5.0f, 8.0f));
            // The spot is already at least 5 m off its own segment's edge, so this catches another
            // segment of a winding route. Leaving before the height is drawn is harmless here,
            // since the test depends on the route and not on the clearings.
            if (distance_to_route(spot, route) < half_road + 3.0f) continue;
            const float height_m = scatter.next(5.0f, 9.0f);
            if (is_near_bend(spot, route)) continue;  // drawn first, so the sequence stays the same
            if (!is_kept_clear(spot, half_road + 3.0f, options)) build_tree(engine, &group, spot, height_m);
        }
    }
    // The first side is drawn, then buildings alternate. On a 60 m segment at density 1 there is
    // one candidate, at 22 m, as the next at 67 m is past the 50 m limit.
    float side = scatter.next(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    const float building_spacing_m = kBuildingSpacing_m / options.density;
    for (float t = kSceneryEndGap_m + 12.0f; t < length - kSceneryEndGap_m; t += building_spacing_m, side = -side) {
        const Vec3 size{scatter.next(10.0f, 18.0f), scatter.next(6.0f, 20.0f), scatter.next(8.0f, 14.0f)};
        const Vec3 spot = from + along * t + right * side * (half_road + 14.0f + size.z * 0.5f);
        // Half the footprint's diagonal, so the tests below hold however the building is turned:
        // 18 by 14 m gives about 11.4 m.
        const float reach = 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
        if (distance_to_route(spot, route) < half_road + reach + 2.0f) continue;
        // Drawn before the clearing test, so a building left out for a clearing uses as many draws
        // as one that is built.
        const Colour colour = kBuildingColours[scatter.pick(static_cast<int>(std::size(kBuildingColours)))];
        if (!is_kept_clear(spot, half_road + reach + 2.0f, options)) build_building(engine, &group, spot, size, heading_deg(from, to), colour);
    }
}
}  // namespace

float heading_deg(Vec3 from, Vec3 to) {
    return heading_deg(to - from);
}

// A route of one point is treated as that point. An empty route gives infinity, so nothing counts
// as near it.
float distance_to_route(Vec3 point, const std::vector<Vec3>& route) {
    if (route.size() == 1) return glm::length(flat(point) - flat(route[0]));
    float nearest = INFINITY;
    for (size_t i = 0; i + 1 < route.size(); ++i)
        nearest = std::min(nearest, distance_to_segment(point, route[i], route[i + 1]));
    return nearest;
}

SceneObject& build_ground(Engine& engine, SceneObject* parent, Vec3 centre, Vec2 size_m, Colour colour) {
    SceneObject& ground = engine.create("Ground", parent);
    ground.set_local_position({centre.x, 0.0f, centre.z});
    auto& visual = ground.add<Visual>();
    visual.shape = Shape::box;
    visual.size = {size_m.x, 1.0f, size_m.y};
    // Half the slab's 1 m thickness down, which puts its top at y = 0. The collider takes the same
    // size and offset, so what is seen and what is driven on agree.
    visual.offset = {0.0f, -0.5f, 0.0f};
    visual.colour = colour;
    visual.casts_shadow = false;
    add_solid_box(ground, visual.size, visual.offset);
    return ground;
}

SceneObject& build_world_edge(Engine& engine, SceneObject* parent, Vec3 low, Vec3 high) {
    SceneObject& edge = engine.create("World Edge", parent);
    low += Vec3(kFenceInset_m, 0.0f, kFenceInset_m);  // standing on the ground, not on its edge
    high -= Vec3(kFenceInset_m, 0.0f, kFenceInset_m);
    // In order round the rectangle, so each side runs from one corner to the next and the last
    // closes on the first.
    const Vec3 corners[] = {{low.x, 0, low.z}, {high.x, 0, low.z}, {high.x, 0, high.z}, {low.x, 0, high.z}};
    for (int side = 0; side < 4; ++side) {
        const Vec3 from = corners[side], to = corners[(side + 1) % 4];
        const float length = glm::length(to - from);
        SceneObject& fence = engine.create("Fence", &edge);
        fence.set_local_position((from + to) * 0.5f);
        fence.set_local_euler_deg({0.0f, heading_deg(from, to), 0.0f});
        for (float rail_y : {0.55f, 1.15f}) {
            auto& rail = fence.add<Visual>();
            rail.shape = Shape::box;
            rail.size = {0.12f, 0.16f, length};
            rail.offset = {0.0f, rail_y, 0.0f};
            rail.colour = kFenceColour;
        }
        // Posts start at the side's first corner and may stop short of the second: on 100 m they
        // run from -50 to 46. The next side's first post stands at that corner.
        for (float t = -0.5f * length; t <= 0.5f * length; t += kFencePostStep_m) {
            SceneObject& post = engine.create("Post", &fence);
            post.set_local_position({0.0f, 0.0f, t});
            auto& visual = post.add<Visual>();
            visual.shape = Shape::box;
            visual.size = {0.2f, 1.5f, 0.2f};
            visual.offset = {0.0f, 0.75f, 0.0f};
            visual.colour = kFenceColour;
        }
        // One box for the whole side, twice as high as the 1.5 m posts; the posts and rails have
        // no colliders of their own.
        add_solid_box(fence, {0.6f, 3.0f, length}, {0.0f, 1.5f, 0.0f});
    }
    return edge;
}

SceneObject& build_road_segment(Engine& engine, SceneObject* parent, Vec3 from, Vec3 to, float width_m) {
    SceneObject& segment = engine.create("Road Segment", parent);
    segment.set_local_position((flat(from) + flat(to)) * 0.5f);
    segment.set_local_euler_deg({0.0f, heading_deg(from, to), 0.0f});
    auto& visual = segment.add<Visual>();
    visual.shape = Shape::road;
    visual.size = {width_m, kRoadThickness_m, glm::length(flat(to) - flat(from))};
    visual.colour = level_colours::kAsphalt;
    visual.casts_shadow = false;
    return segment;
}

// The box is centred on the ground, so half of it is buried and its top is at 0.065 m, above the
// road mesh. It is not turned to either road, so its sides stay along x and z.
SceneObject& build_road_patch(Engine& engine, SceneObject* parent, Vec3 at, float width_m) {
    SceneObject& patch = engine.create("Road Patch", parent);
    patch.set_local_position(flat(at));
    auto& visual = patch.add<Visual>();
    visual.shape = Shape::box;
    visual.size = {width_m, kPatchThickness_m, width_m};
    visual.colour = level_colours::kAsphalt;
    visual.casts_shadow = false;
    return patch;
}

namespace {
// How far a segment reaches past the joint at `route[index]` so that its outer edge meets the next
// segment's: the joints of an arc's short pieces show no wedge of grass. A sharp joint gets a
// patch instead (the reach would poke out over the inner kerb).
float joint_overlap_m(const std::vector<Vec3>& route, size_t index, float width_m) {
    // The route's two ends join nothing, so the road stops exactly there.
    if (index == 0 || index + 1 >= route.size()) return 0.0f;
    const Vec3 in = normalised(flat(route[index] - route[index - 1])), out = normalised(flat(route[index + 1] - route[index]));
    // Rounding can take the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    const float turn = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));
    // A 10 degree turn on a 10 m road gives 5 * tan(5 deg) + 0.05, about 0.49 m. The extra 0.05
    // keeps a smooth joint above zero even when straight, so zero at an inner point means a sharp
    // one; build_road relies on this.
    return turn < glm::radians(kSmoothJoint_deg) ? 0.5f * width_m * std::tan(turn * 0.5f) + 0.05f : 0.0f;
}
}  // namespace

SceneObject& build_road(Engine& engine, SceneObject* parent, const std::vector<Vec3>& route, float width_m) {
    SceneObject& road = engine.create("Road", parent);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3 along = normalised(flat(route[i + 1] - route[i]));
        // The overlap depends on the joint alone, so both segments meeting there reach past it by
        // the same length.
        build_road_segment(engine, &road, route[i] - along * joint_overlap_m(route, i, width_m),
                           route[i + 1] + along * joint_overlap_m(route, i + 1, width_m), width_m);
    }
    // Comparing with exactly zero works because joint_overlap_m returns that literal for a sharp
    // joint, not a computed value. A route of fewer than three points has no inner joint and gets
    // no patch.
    for (size_t i = 1; i + 1 < route.size(); ++i)
        if (joint_overlap_m(route, i, width_m) == 0.0f) build_road_patch(engine, &road, route[i], width_m);
    return road;
}

SceneObject& build_tree(Engine& engine, SceneObject* parent, Vec3 at, float height_m, Colour leaves) {
    // The level map finds trees by this name, and buildings by theirs, so renaming either drops it
    // from the map.
    SceneObject& tree = engine.create("Tree", parent);
    tree.set_local_position(flat(at));
    auto& visual = tree.add<Visual>();
    visual.shape = Shape::tree;
    visual.size = {height_m * 0.6f, height_m, height_m * 0.6f};
    visual.offset = {0.0f, height_m * 0.5f, 0.0f};
    visual.colour = leaves;
    // Solid out to where the foliage hangs at a bus's height, not just the trunk: a bus stops at
    // the branches rather than seeming to drive through them.
    auto& crown = tree.add<Collider>();
    crown.shape = ColliderShape::cylinder;
    // A 10 m tree is drawn 6 m wide and 10 m high, with a collider of 3.6 by 7 by 3.6. The centre
    // is at half the collider's own height, so it starts at the ground.
    crown.size = {height_m * 0.36f, height_m * 0.7f, height_m * 0.36f};
    crown.centre = {0.0f, height_m * 0.35f, 0.0f};
    return tree;
}

SceneObject& build_building(Engine& engine, SceneObject* parent, Vec3 at, Vec3 size_m, float yaw_deg, Colour colour) {
    SceneObject& building = engine.create("Building", parent);
    building.set_local_position(flat(at));
    building.set_local_euler_deg({0.0f, yaw_deg, 0.0f});
    auto& walls = building.add<Visual>();
    walls.shape = Shape::box;
    walls.size = size_m;
    walls.offset = {0.0f, size_m.y * 0.5f, 0.0f};
    walls.colour = colour;
    add_solid_box(building, walls.size, walls.offset);
    // A child object, so it turns with the walls. It overhangs them by 0.3 m a side, rests on
    // their top and has no collider.
    auto& roof = engine.create("Roof", &building).add<Visual>();
    roof.shape = Shape::box;
    roof.size = {size_m.x + 0.6f, 0.5f, size_m.z + 0.6f};
    roof.offset = {0.0f, size_m.y + 0.25f, 0.0f};
    roof.colour = kRoofColour;
    return building;
}

SceneObject& build_roadside_scenery(Engine& engine, SceneObject* parent, const std::vector<Vec3>& route,
                                    float road_width_m, const SceneryOptions& options) {
    SceneObject& group = engine.create("Scenery", parent);
    // Also guards the spacings in scatter_along, which divide by the density: a negative one would
    // step backwards and never end the loop.
    if (options.density <= 0.0f) return group;
    // One generator for the whole route: changing an early segment's length changes the scenery of
    // the later ones too.
    Scatter scatter(options.seed);
    for (size_t i = 0; i + 1 < route.size(); ++i)
        scatter_along(engine, group, route, i, road_width_m, options, scatter);
    return group;
}
