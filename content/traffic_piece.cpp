// The "traffic" piece: a few cars driving a lane of the level's road on their own. Keys:
//   direction = "oncoming" (default, the left lane, against the bus: it starts over at to_m) or
//   "ahead" (the bus's lane: it starts over at at_m, so keep at_m clear of where the bus stands)
//   cars = 1..20 (3), speed_kmh (30), to_m (the road's end less 10 m): the stretch from at_m to to_m
//   end = "restart" (default: one way, then from the start again) or "loop" (up one lane and back
//   down the other; keep both ends clear of where the bus starts)
//   model = "mixed" (default) or one car model; obeys_lights = true
//   flaggable = false (true, oncoming one-way traffic only: the bus passing a car comes up to it
//   and may flag it down with a Stop Car button of the car's own; the button acts on the last car
//   the bus came up to, so a police stop further on still stops its own car; the stretch must keep
//   clear of every bend and its arc)
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/level_piece.h"
#include "content/police_stop.h"
#include "content/police_stop_ui.h"
#include "content/traffic_cars.h"
#include "content/traffic_lanes.h"
#include "missions/enable_traffic_colliders.h"
#include "platform/engine.h"

namespace {
constexpr float kEndMargin_m = 10.0f;
constexpr CarModel kMixed[] = {CarModel::sedan, CarModel::van, CarModel::taxi, CarModel::pickup};

struct TrafficPlan {
    std::vector<Vec3> path;
    int cars;
    float speed_mps;
    bool loop;
    std::string model;
    bool obeys_lights;
    bool flaggable;
};

std::vector<Vec3> traffic_path(const Road& road, float from_m, float to_m, bool oncoming, bool loop) {
    if (loop) {
        std::vector<Vec3> path = lane_path(road, from_m, to_m, Road::kLaneOffset_m);
        for (const Vec3& point : oncoming_lane_path(road, from_m, to_m, -Road::kLaneOffset_m)) path.push_back(point);
        return path;
    }
    return oncoming ? oncoming_lane_path(road, from_m, to_m, -Road::kLaneOffset_m)
                    : lane_path(road, from_m, to_m, Road::kLaneOffset_m);
}

void build_traffic(PieceContext& ctx, const TrafficPlan& plan) {
    SceneObject& group = ctx.engine.create("Traffic", &ctx.level_root);
    auto& colliders = group.add<EnableTrafficColliders>();
    const float spacing_m = path_length_m(plan.path) / static_cast<float>(plan.cars);
    for (int i = 0; i < plan.cars; ++i) {
        CarDrive drive;
        drive.path = plan.path;
        for (Vec3& point : drive.path) point = ctx.level_root.transform_point(point);
        drive.start_m = spacing_m * (static_cast<float>(i) + 0.5f);
        drive.speed_mps = plan.speed_mps;
        drive.loop = plan.loop;
        drive.restart = !plan.loop;
        drive.obeys_stop_zones = plan.obeys_lights;
        const CarModel model = plan.model == "mixed" ? kMixed[i % std::size(kMixed)] : car_model_named(plan.model);
        const std::string name = "TrafficCar " + std::to_string(i + 1);
        const int colour_seed = static_cast<int>(ctx.site.along_m) + i;
        SceneObject& car = plan.flaggable
                               ? build_flaggable_car(ctx.engine, group, name, model, drive, colour_seed, FlagFrom::other_lane)
                               : build_traffic_car(ctx.engine, group, name, model, drive, colour_seed);
        if (auto* stop = car.get<TrafficStop>()) {
            stop->stopcarbuttonimage = &build_stop_car_button(ctx.engine, car, *stop, name + " StopCarButton");
            stop->stopcarButton = car.child(name + " StopCarButton");
        }
        colliders.trafficCars.emplace_back(&car_box_collider(car));
    }
}

// A flaggable car halts while the bus is beside it; in a bend (its arc as well as its corner) the
// bus turning across the car's lane would wait for it, and it for the bus.
void check_flaggable_stretch(PieceSettings& settings, const Road& road, float from_m, float to_m) {
    const float half_width_m = road.width_m() * 0.5f;
    for (size_t i = 1; i + 1 < road.points().size(); ++i) {
        const float corner_m = road.along_of_point(i);
        if (corner_m > from_m && corner_m < to_m) {
            settings.error("to_m", "flaggable traffic keeps to a straight stretch: a bend lies between at_m and to_m");
            continue;
        }
        const float reach_m = std::max(road.bend_reach_m(i, -half_width_m), road.bend_reach_m(i, half_width_m));
        if (corner_m >= to_m && to_m > corner_m - reach_m)
            settings.error("to_m", "flaggable traffic keeps to a straight stretch: the bend's arc begins at " +
                                       std::to_string(static_cast<int>(std::floor(corner_m - reach_m))) + " m");
        else if (corner_m <= from_m && from_m < corner_m + reach_m)
            settings.error("at_m", "flaggable traffic keeps to a straight stretch: the bend's arc ends at " +
                                       std::to_string(static_cast<int>(std::ceil(corner_m + reach_m))) + " m");
    }
}

PiecePlan parse_traffic(PieceSettings& settings, const PieceSite& site, const Road& road) {
    std::vector<std::string> models = car_model_names();
    models.insert(models.begin(), "mixed");
    const std::string direction = settings.text("direction", "oncoming", {"oncoming", "ahead"});
    const std::string end = settings.text("end", "restart", {"restart", "loop"});
    TrafficPlan plan;
    plan.cars = settings.integer("cars", 3, 1, 20);
    plan.speed_mps = kmh_to_mps(settings.number("speed_kmh", 30.0f, 5.0f, 70.0f));
    plan.model = settings.text("model", "mixed", models);
    plan.obeys_lights = settings.flag("obeys_lights", true);
    plan.loop = end == "loop";
    const float to_m = settings.number("to_m", road.length_m() - kEndMargin_m, 0.0f, road.length_m());
    plan.flaggable = settings.flag("flaggable", false);
    if (plan.flaggable && (direction != "oncoming" || plan.loop))
        settings.error("flaggable", "only oncoming traffic that restarts can be flagged down as it passes the bus");
    if (plan.flaggable) check_flaggable_stretch(settings, road, site.along_m, to_m);
    if (to_m < site.along_m + 2.0f * kEndMargin_m) settings.error("to_m", "must lie at least 20 m past at_m");
    plan.path = traffic_path(road, site.along_m, to_m, direction == "oncoming", plan.loop);
    return {[plan](PieceContext& ctx) { build_traffic(ctx, plan); }, 0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("traffic", parse_traffic);
