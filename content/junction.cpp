/*
 * Builds a set of traffic lights on a road and, if the layout asks for it, a crossing road with
 * its own lights and cars. Positions are worked out in the junction's own frame from a unit
 * direction of travel, so the same helpers serve all the approaches. Each light gathers the lamps
 * and stop zones of two opposite approaches, and the crossing's light takes its phase from the
 * finished road light. The junction object has to be placed and turned before the cross traffic is
 * built, because the cars' paths are converted out of its frame at that moment.
 */
#include "content/junction.h"

#include <string>

#include "content/level_kit.h"
#include "content/shape_kit.h"
#include "content/traffic_cars.h"
#include "missions/carsstop.h"
#include "missions/enable_traffic_colliders.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace {
// Distance from the road's centre line to the middle of a lane. It suits the default 12 m road,
// whose half is 6 m, and does not follow `road_width_m`; another width leaves cars, zones and stop
// lines off the lane's middle.
constexpr float kLane_m = 3.0f;
// Across the lane, up, and along the drive, in the zone's own turned frame.
constexpr Vec3 kZoneSize{4.5f, 3.0f, 3.0f};
constexpr float kPoleHeight_m = 4.4f;
// Leaves 0.1 m between lamps of 0.42 m. The three together span 2 * 0.52 + 0.42 = 1.46 m, which
// fits the 1.75 m tall head.
constexpr float kLampSpacing_m = 0.52f;
constexpr float kLampSize_m = 0.42f;
constexpr Colour kPoleGrey{0.3f, 0.32f, 0.34f, 1.0f};
constexpr Colour kHeadBlack{0.08f, 0.08f, 0.09f, 1.0f};
constexpr Colour kUnlit{0.12f, 0.12f, 0.12f, 1.0f};
constexpr Colour kStopLineWhite{0.95f, 0.95f, 0.95f, 1.0f};

// One approach, driving along `along` (a unit axis of the junction frame) in the lane to its right.
struct Approach {
    Vec3 along;
};
// For a flat unit direction: driving along +Z gives +X, and driving along +X gives -Z.
Vec3 right_of(Vec3 along) { return {along.z, 0.0f, -along.x}; }

// A pole beyond the approach's right kerb before the junction, its head facing the oncoming
// drivers. It stands clear of both roads by more than a bus's mirror reaches past a wheel on the
// kerb, so a bus running wide through the crossing passes it.
void build_head(Engine& engine, SceneObject& junction, const Approach& approach, float half_width_m,
                TrafficLight& light) {
    constexpr float kPoleOffRoad_m = 2.0f;
    const float off_m = half_width_m + kPoleOffRoad_m;
    // Back along the approach and out to its right by the same distance. On a 12 m road the
    // approach along +Z gets its pole at (8, 0, -8).
    const Vec3 at = -approach.along * off_m + right_of(approach.along) * off_m;
    SceneObject& pole = engine.create("LightPole", &junction);
    pole.set_local_position(at);
    // Turns the pole's +Z back towards the drivers, so parts with a positive local z are on the
    // side they see.
    pole.set_local_rotation(look_rotation(-approach.along));
    visual_part(engine, pole, "Pole", Shape::cylinder, {0.0f, kPoleHeight_m * 0.5f, 0.0f}, {0.16f, kPoleHeight_m, 0.16f},
                kPoleGrey);
    auto& solid = pole.add<Collider>();
    solid.shape = ColliderShape::cylinder;
    solid.size = {0.3f, kPoleHeight_m, 0.3f};
    solid.centre = {0.0f, kPoleHeight_m * 0.5f, 0.0f};
    visual_part(engine, pole, "Head", Shape::box, {0.0f, kPoleHeight_m, 0.0f}, {0.65f, 1.75f, 0.4f}, kHeadBlack);
    std::vector<Ref<Visual>>* lamps[] = {&light.redLamps, &light.amberLamps, &light.greenLamps};
    const char* names[] = {"RedLamp", "AmberLamp", "GreenLamp"};
    for (int i = 0; i < 3; ++i) {
        // Red is on top: the lamps sit at 4.92, 4.40 and 3.88 m. The head's front face is at z
        // 0.2, so 0.21 lets them stand out of it instead of being buried.
        SceneObject& lamp = visual_part(engine, pole, names[i], Shape::sphere,
                                        {0.0f, kPoleHeight_m + kLampSpacing_m * static_cast<float>(1 - i), 0.21f},
                                        {kLampSize_m, kLampSize_m, 0.14f}, kUnlit);
        lamps[i]->emplace_back(lamp.get<Visual>());
    }
}

// The painted line across the approach's lane where its cars wait.
void build_stop_line(Engine& engine, SceneObject& junction, const Approach& approach, float half_width_m) {
    const Vec3 at = -approach.along * (half_width_m + 0.8f) + right_of(approach.along) * kLane_m;
    // Raised 0.09 m to lie above the road surface. With a 12 m road the line is 5.6 m wide around
    // the lane's middle at 3 m, reaching from 0.2 m off the centre line to 0.2 m short of the
    // kerb.
    SceneObject& line = visual_part(engine, junction, "StopLine", Shape::marking, at + Vec3(0.0f, 0.09f, 0.0f),
                                    {half_width_m - 0.4f, 1.0f, 0.45f}, kStopLineWhite);
    line.set_local_rotation(look_rotation(approach.along));
    line.get<Visual>()->casts_shadow = false;
}

void build_zone(Engine& engine, SceneObject& zones, const Approach& approach, float half_width_m) {
    SceneObject& zone = engine.create("StopZone", &zones);
    const Vec3 at = -approach.along * (half_width_m + 2.5f) + right_of(approach.along) * kLane_m;
    // Lifted by half its height so that its bottom is at ground level. On a 12 m road the zone
    // covers 7 to 10 m before the junction's middle, starting about where the stop line ends.
    zone.set_local_position(at + Vec3(0.0f, kZoneSize.y * 0.5f, 0.0f));
    zone.set_local_rotation(look_rotation(approach.along));
    auto& volume = zone.add<Collider>();
    volume.is_trigger = true;
    volume.size = kZoneSize;
    zone.add<carsstop>();
}

// Both approaches add to the one light, so each of its lamp lists ends up with two lamps. The
// zones go under a group of their own, which lets the light refer to both through a single object.
TrafficLight& build_light(Engine& engine, SceneObject& junction, const char* name, const Approach (&approaches)[2],
                          const JunctionLayout& layout, float offset_s) {
    SceneObject& holder = engine.create(name, &junction);
    auto& light = holder.add<TrafficLight>();
    SceneObject& zones = engine.create(std::string(name) + "Zones", &holder);
    const float half_width = layout.road_width_m * 0.5f;
    for (const Approach& approach : approaches) {
        build_head(engine, junction, approach, half_width, light);
        build_zone(engine, zones, approach, half_width);
        build_stop_line(engine, junction, approach, half_width);
    }
    light.zone = zones;
    light.green_s = layout.green_s;
    light.amber_s = layout.amber_s;
    // Red has to outlast the other light's green and amber plus an all-red gap on either side: 9 +
    // 2 + 2 * 1.5 = 14 s by default, for a cycle of 25 s.
    light.red_s = layout.green_s + layout.amber_s + 2.0f * layout.all_red_s;
    light.offset_s = offset_s;
    return light;
}

// Cars both ways along the crossing, each in its right-hand lane, starting over at the far end.
void build_cross_traffic(Engine& engine, SceneObject& junction, const JunctionLayout& layout) {
    if (layout.cross_cars <= 0) return;
    SceneObject& group = engine.create("CrossTraffic", &junction);
    auto& colliders = group.add<EnableTrafficColliders>();
    const float reach = layout.crossing_length_m;
    for (int i = 0; i < layout.cross_cars; ++i) {
        const float way = i % 2 == 0 ? 1.0f : -1.0f;
        const Vec3 along{way, 0.0f, 0.0f};
        const Vec3 lane = right_of(along) * kLane_m;
        CarDrive drive;
        // Converted out of the junction's frame here and now, so moving the junction afterwards
        // would leave the paths behind.
        drive.path = {junction.transform_point(lane - along * reach), junction.transform_point(lane + along * reach)};
        // The integer division gives both cars of a pair the same distance on their opposite ways.
        // With a 70 m reach the first pair starts at 24.5 m and the second at 59.5 m of a 140 m
        // path; a ninth car would start past its end.
        drive.start_m = reach * (0.35f + 0.5f * static_cast<float>(i / 2));
        drive.speed_mps = layout.cross_speed_mps;
        drive.restart = true;
        const CarModel model = static_cast<CarModel>(i % 4);
        SceneObject& car = build_traffic_car(engine, group, "CrossCar " + std::to_string(i + 1), model, drive, 5 + i);
        colliders.trafficCars.emplace_back(&car_box_collider(car));
    }
}
}  // namespace

JunctionParts build_junction(Engine& engine, SceneObject& parent, Vec3 centre, float heading_deg,
                             const JunctionLayout& layout) {
    JunctionParts parts;
    SceneObject& junction = engine.create("Junction", &parent);
    // Place and heading come first, since the cross traffic reads them through `transform_point`.
    junction.set_local_position(centre);
    junction.set_local_euler_deg({0.0f, heading_deg, 0.0f});
    parts.root = &junction;
    const Approach road_ways[2] = {{{0.0f, 0.0f, 1.0f}}, {{0.0f, 0.0f, -1.0f}}};
    parts.road_light = &build_light(engine, junction, "RoadLight", road_ways, layout, layout.offset_s);
    // Without a crossing only the lights, zones and stop lines are built; no road surface is laid
    // for the level's own road.
    if (!layout.crossing) return parts;
    const float reach = layout.crossing_length_m;
    build_road_segment(engine, &junction, {-reach, 0.0f, 0.0f}, {reach, 0.0f, 0.0f}, layout.road_width_m);
    build_road_patch(engine, &junction, Vec3(0.0f), layout.road_width_m);
    const Approach cross_ways[2] = {{{1.0f, 0.0f, 0.0f}}, {{-1.0f, 0.0f, 0.0f}}};
    // The crossing turns green once the road has been red for the all-red moment.
    const float cross_offset_s = layout.offset_s + parts.road_light->red_s - layout.all_red_s;
    // By default the offset is 0 + 14 - 1.5 = 12.5 s, half of the 25 s cycle. Both lights share
    // the same durations, so they stay in step.
    parts.cross_light = &build_light(engine, junction, "CrossLight", cross_ways, layout, cross_offset_s);
    build_cross_traffic(engine, junction, layout);
    return parts;
}

// On a 12 m road with a nose of 5 m the middle of the bus is at z -12.5 and its nose at -7.5:
// inside the stop zone and short of the line. The caller has to convert the result out of the
// junction's frame.
Vec3 junction_waiting_spot(const JunctionLayout& layout, float nose_m) {
    return {kLane_m, 0.0f, -(layout.road_width_m * 0.5f + 1.5f + nose_m)};
}
