/*
 * Turns a table of routes and ground colours into levels. Each template carries its level index
 * into build_level, which creates the root and hangs the ground, road, scenery and autopilot steps
 * on it, then adds missions where the level has passengers. The start positions and rotations are
 * read from the same table, so the bus, the road and the autopilot agree on where a level begins
 * and which way it runs.
 */
#include "content/level_templates.h"

#include <array>
#include <string>

#include "content/level_kit.h"
#include "content/passenger_levels.h"
#include "game/game_keys.h"
#include "platform/autopilot.h"
#include "platform/log.h"

namespace {
constexpr float kGroundMargin_m = 120.0f;   // ground beyond the farthest road point
constexpr float kStartAlong_m = 8.0f;       // the bus starts this far along the first stretch
constexpr float kStartHeight_m = 0.3f;      // dropped from just above the road
constexpr float kCruise_kmh = 35.0f;        // the autopilot's speed along the road

struct LevelLayout {
    std::vector<Vec3> route;
    Colour ground;
};

Vec3 at(float x_m, float z_m) { return {x_m, 0.0f, z_m}; }

// The table is filled on the first call and kept for the whole run, so references into it stay
// valid. It needs a full entry per level index: one left out would still compile, but with an
// empty route, and the code below reads a route's first two points unchecked.
const std::array<LevelLayout, kLevelCount>& layouts() {
    static const std::array<LevelLayout, kLevelCount> kLayouts{{
        {passenger_level_route(0), level_colours::kGrass},
        {passenger_level_route(1), level_colours::kGrass},
        {{at(0, 0), at(0, 150), at(110, 150), at(110, 320)}, level_colours::kGrass},
        {{at(0, 0), at(0, 220), at(130, 220), at(130, 0)}, level_colours::kDryGrass},
        {{at(0, 0), at(0, 210), at(210, 210), at(210, 0), at(50, 0)}, level_colours::kGrass},
        {{at(0, 0), at(0, 130), at(-110, 130), at(-110, 270), at(0, 270), at(0, 400)}, level_colours::kDryGrass},
        {{at(0, 0), at(0, 260), at(-160, 260), at(-160, 470)}, level_colours::kSand},
        {{at(0, 0), at(0, 170), at(170, 170), at(170, -90), at(-90, -90), at(-90, 300)}, level_colours::kGrass},
        {{at(0, 0), at(0, 110), at(110, 110), at(110, 220), at(220, 220), at(220, 330)}, level_colours::kSand},
        {{at(0, 0), at(0, 310), at(260, 310), at(260, -60), at(60, -60), at(60, 110)}, level_colours::kDryGrass},
    }};
    return kLayouts;
}

// Ground under the whole route with a margin all round.
void build_level_ground(Engine& engine, SceneObject& root, const LevelLayout& layout) {
    Vec3 low = layout.route.front(), high = layout.route.front();
    for (const Vec3& point : layout.route) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const Vec3 centre = (low + high) * 0.5f;
    // The margin counts twice, once per side. The route of index 2 spans 110 m in x and 320 m in
    // z, so its slab is 350 by 560 m, centred on (55, 0, 160).
    const Vec2 size{high.x - low.x + 2.0f * kGroundMargin_m, high.z - low.z + 2.0f * kGroundMargin_m};
    build_ground(engine, &root, centre, size, layout.ground);
}

SceneObject& build_level(Engine& engine, SceneObject* parent, int level_index) {
    const LevelLayout& layout = layouts()[level_index];
    SceneObject& root = engine.create("Level " + std::to_string(level_index + 1), parent);
    build_level_ground(engine, root, layout);
    build_road(engine, &root, layout.route, kLevelRoadWidth_m);
    build_roadside_scenery(engine, &root, layout.route, kLevelRoadWidth_m, static_cast<uint32_t>(level_index + 1));
    // The root sits at the origin, so the route's points serve the autopilot as they are.
    auto& autopilot_route = root.add<AutopilotRoute>();
    // Point 0 is left out because the bus starts beyond it; a step there would send the autopilot
    // backwards first.
    for (size_t i = 1; i < layout.route.size(); ++i) {
        RouteStep step;
        step.point = layout.route[i];
        step.speed_kmh = kCruise_kmh;
        autopilot_route.steps.push_back(step);
    }
    if (is_passenger_level(level_index)) add_passenger_missions(engine, root, level_index);
    return root;
}
}  // namespace

std::vector<Template> level_templates() {
    std::vector<Template> templates;
    // Each lambda copies the index, since it runs after this loop variable is gone.
    for (int i = 0; i < kLevelCount; ++i)
        templates.push_back({"Level " + std::to_string(i + 1),
                             [i](Engine& engine, SceneObject* parent) -> SceneObject& { return build_level(engine, parent, i); }});
    return templates;
}

const std::vector<Vec3>& level_route(int level_index) {
    static const std::vector<Vec3> kNoRoute;
    // A bad index is logged and answered with an empty route, so callers must check for that
    // before reading points.
    if (level_index < 0 || level_index >= kLevelCount) {
        log_error("level route: no level index " + std::to_string(level_index));
        return kNoRoute;
    }
    return layouts()[level_index].route;
}

std::vector<Vec3> level_start_positions() {
    std::vector<Vec3> positions;
    for (const LevelLayout& layout : layouts()) {
        // The first two points must differ, or normalising gives no direction. A first stretch
        // along z from the origin starts the bus at (0, 0.3, 8).
        const Vec3 along = glm::normalize(layout.route[1] - layout.route[0]);
        positions.push_back(layout.route[0] + along * kStartAlong_m + Vec3(0.0f, kStartHeight_m, 0.0f));
    }
    return positions;
}

// Only the turn about the vertical axis is set, and the order matches level_start_positions entry
// for entry.
std::vector<Vec3> level_start_rotations() {
    std::vector<Vec3> rotations;
    for (const LevelLayout& layout : layouts())
        rotations.push_back({0.0f, heading_deg(layout.route[0], layout.route[1]), 0.0f});
    return rotations;
}
