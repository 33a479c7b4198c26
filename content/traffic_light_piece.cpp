// The "traffic_light" piece: a junction on a straight stretch of the road, with lights on every
// approach, a crossing road with its own traffic, and the bus's wait at the stop line while its
// light is not green. Keys:
//   crossing = true, crossing_length_m (70, each side), cross_cars (2), cross_speed_kmh (30)
//   green_s (9), amber_s (2), all_red_s (1.5), offset_s (0: the road's light starts red)
#include <cmath>

#include "content/junction.h"
#include "content/level_piece.h"

namespace {
constexpr float kBusNose_m = 6.5f;  // the longest bus's nose, from its middle
constexpr float kWaitApproach_kmh = 28.0f;
constexpr float kClearStretch_m = 20.0f;  // no bend this close to the junction

// Whether a road point (a bend) lies within `reach_m` of `along_m`.
bool is_near_bend(const Road& road, float along_m, float reach_m) {
    for (size_t i = 1; i + 1 < road.points().size(); ++i)
        if (std::abs(road.along_of_point(i) - along_m) < reach_m) return true;
    return false;
}

void build_traffic_light(PieceContext& ctx, const JunctionLayout& layout) {
    const float along = ctx.site.along_m;
    const Vec3 centre = ctx.road.point_at(along);
    const JunctionParts parts = build_junction(ctx.engine, ctx.level_root, centre, ctx.road.heading_deg_at(along), layout);
    if (layout.crossing) {
        const Vec3 across = ctx.road.right_at(along);
        for (float x = -layout.crossing_length_m; x <= layout.crossing_length_m; x += 10.0f)
            ctx.keep_clear(centre + across * x, 11.0f);
    }
    const Vec3 spot = junction_waiting_spot(layout, kBusNose_m);
    RouteStep wait;
    wait.point = centre + ctx.road.right_at(along) * spot.x + ctx.road.direction_at(along) * spot.z;
    wait.speed_kmh = kWaitApproach_kmh;
    wait.hold_while = [light = Ref<TrafficLight>(parts.road_light)] {
        const TrafficLight* found = light.get();
        return found && !found->is_green();
    };
    ctx.add_route_step(along + spot.z, std::move(wait));
}

PiecePlan parse_traffic_light(PieceSettings& settings, const PieceSite& site, const Road& road) {
    JunctionLayout layout;
    layout.road_width_m = road.width_m();
    layout.crossing = settings.flag("crossing", true);
    layout.crossing_length_m = settings.number("crossing_length_m", 70.0f, 20.0f, 150.0f);
    layout.cross_cars = settings.integer("cross_cars", 2, 0, 8);
    layout.cross_speed_mps = kmh_to_mps(settings.number("cross_speed_kmh", 30.0f, 5.0f, 60.0f));
    layout.green_s = settings.number("green_s", 9.0f, 2.0f, 60.0f);
    layout.amber_s = settings.number("amber_s", 2.0f, 0.5f, 10.0f);
    layout.all_red_s = settings.number("all_red_s", 1.5f, 0.0f, 10.0f);
    layout.offset_s = settings.number("offset_s", 0.0f, 0.0f, 600.0f);
    const float reach_m = layout.road_width_m * 0.5f + kBusNose_m + kClearStretch_m;
    if (is_near_bend(road, site.along_m, reach_m))
        settings.error("at_m", "a junction needs a straight road " + std::to_string(static_cast<int>(reach_m)) +
                                   " m either side; a bend is closer");
    return {[layout](PieceContext& ctx) { build_traffic_light(ctx, layout); }, layout.road_width_m, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("traffic_light", parse_traffic_light);
