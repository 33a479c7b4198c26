// The "police_stop" piece, a mission: a traffic car drives off up the bus's lane, along its kerb,
// from at_m; the bus comes up behind it, flags it down, pulls in behind it where its parking path
// shows, the ticket opens and is closed, and the car's driver boards the bus. Only then does the
// next mission of the level appear. Keys:
//   model = "sedan" (any car model), speed_kmh (18), drive_m (150: how far the car drives before
//   it stands, if the bus has not caught it by then; the stretch must be straight),
//   obeys_lights = false (true: stop zones halt it too; keep its trigger volume clear of them),
//   start_line_m (absent: the car drives off when the mission begins; set: it waits until the bus
//   crosses the road this far along, far enough behind at_m that the car is off before the bus
//   comes near enough to halt it)
#include <cmath>
#include <string>

#include "content/level_piece.h"
#include "content/police_stop.h"
#include "content/traffic_lanes.h"
#include "missions/start_line.h"
#include "platform/engine.h"
#include "platform/path_mover.h"
#include "platform/physics.h"

namespace {
// The car stands this far before the next bend at the latest, so the bus drives on past it before
// it slows for the bend.
constexpr float kBendMargin_m = 60.0f;
constexpr float kBendClear_m = 18.0f;    // from a bend's road point past the end of its arc
constexpr Vec3 kStartLineSize{16.0f, 4.0f, 3.0f};
constexpr float kApproach_kmh = 30.0f;
constexpr float kPullOver_kmh = 10.0f;
constexpr float kPullOut_kmh = 14.0f;
constexpr float kBusFront_m = 7.0f;  // from the middle of the longest bus to its nose

struct PoliceStopPlan {
    CarModel model;
    float speed_mps;
    float from_m;
    float to_m;
    bool obeys_lights;
    float start_line_m;  // below 0: none
};

// The stop's steps, in the flagged car's frame, so they go wherever the bus catches the car.
std::vector<RouteStep> stop_steps(const PoliceStopParts& parts) {
    auto step = [&](Vec3 point, float speed_kmh, float stop_s = 0.0f, std::string press = "") {
        RouteStep made;
        made.point = point;
        made.speed_kmh = speed_kmh;
        made.stop_s = stop_s;
        made.press = std::move(press);
        made.frame = *parts.car;
        return made;
    };
    std::vector<RouteStep> steps{
        step(police_stop::kComeUpTo, kApproach_kmh, 0.3f, police_stop::kStopCarButton),
        step({-0.6f, 0.0f, -26.0f}, kPullOver_kmh),
        step(police_stop::kPullOver, kPullOver_kmh, 0.5f, police_stop::kTicketCloseButton),
        step({-1.2f, 0.0f, -13.0f}, kPullOut_kmh),
        step({-2.6f, 0.0f, -7.0f}, kPullOut_kmh),
        step(police_stop::kPassOnTheLeft, kPullOut_kmh),
        step(police_stop::kDriveOn, kApproach_kmh),
    };
    // The driver has to be on board before the bus drives off.
    const Ref<PassengerBoarding> driver(parts.driver);
    steps[2].hold_while = [driver] {
        const PassengerBoarding* found = driver.get();
        return found && !found->has_boarded();
    };
    // Flagged down: the parking path is up, or the ticket or its driver have come after it. (The
    // bus leaving the car's volume takes the path down and the flag with it.)
    steps[0].is_done = [path = Ref<>(parts.stop->parkingpath.get()), driver] {
        const SceneObject* shown = path.get();
        const PassengerBoarding* found = driver.get();
        return (shown && shown->is_shown()) || !found || found->has_boarded() || found->object().is_shown_self();
    };
    steps[2].is_done = [driver] {
        const PassengerBoarding* found = driver.get();
        return !found || found->has_boarded();
    };
    return steps;
}

// The car waits, its mover off, until the bus crosses the line.
void build_start_line(PieceContext& ctx, SceneObject& stop_root, SceneObject& car, float along_m) {
    car.get<PathMover>()->set_enabled(false);
    SceneObject& line = ctx.engine.create("StartLine", &stop_root);
    // The stop's root stands at the level root's origin, so road points serve as they are.
    line.set_local_position(ctx.road.point_at(along_m) + Vec3(0.0f, kStartLineSize.y * 0.5f, 0.0f));
    line.set_local_euler_deg({0.0f, ctx.road.heading_deg_at(along_m), 0.0f});
    auto& volume = line.add<Collider>();
    volume.is_trigger = true;
    volume.size = kStartLineSize;
    line.add<StartLine>().cars.emplace_back(car);
}

void build_stop(PieceContext& ctx, const PoliceStopPlan& plan) {
    CarDrive drive;
    drive.path = lane_path(ctx.road, plan.from_m, plan.to_m, Road::kLaneOffset_m + police_stop::kKerbSide_m);
    for (Vec3& point : drive.path) point = ctx.level_root.transform_point(point);
    drive.speed_mps = plan.speed_mps;
    drive.obeys_stop_zones = plan.obeys_lights;
    const PoliceStopParts parts = build_police_stop(ctx.engine, ctx.level_root, plan.model, drive, ctx.next_mission);
    ctx.mission_root = parts.root;
    ctx.add_checklist_step("Flag down the car at the police stop", *parts.root);
    if (plan.start_line_m >= 0.0f) build_start_line(ctx, *parts.root, *parts.car, plan.start_line_m);
    const std::vector<RouteStep> steps = stop_steps(parts);
    for (size_t i = 0; i < steps.size(); ++i) ctx.add_route_step(plan.from_m + 0.01f * static_cast<float>(i), steps[i]);
    for (float along = plan.from_m; along <= plan.to_m; along += 15.0f)
        ctx.keep_clear(ctx.road.lane_point(along, Road::kLaneOffset_m + 6.0f), 5.0f);
}

// The road point (a bend, or the road's start) at or before `along_m`.
float previous_bend_m(const Road& road, float along_m) {
    float found = 0.0f;
    for (size_t i = 0; i < road.points().size(); ++i)
        if (road.along_of_point(i) <= along_m) found = road.along_of_point(i);
    return found;
}

// The next road point (a bend, or the road's end) after `along_m`.
float next_bend_m(const Road& road, float along_m) {
    for (size_t i = 1; i < road.points().size(); ++i)
        if (road.along_of_point(i) > along_m) return road.along_of_point(i);
    return road.length_m();
}

PiecePlan parse_police_stop(PieceSettings& settings, const PieceSite& site, const Road& road) {
    PoliceStopPlan plan;
    plan.model = car_model_named(settings.text("model", "sedan", car_model_names()));
    plan.speed_mps = kmh_to_mps(settings.number("speed_kmh", 18.0f, 5.0f, 30.0f));
    plan.obeys_lights = settings.flag("obeys_lights", false);
    plan.from_m = site.along_m;
    const float drive_m = settings.number("drive_m", 150.0f, 20.0f, 400.0f);
    plan.start_line_m = settings.number("start_line_m", -1.0f, 0.0f, road.length_m());
    // The car must be on its way before the bus comes near enough to halt it.
    const float latest_line_m = plan.from_m - police_stop::kCatchReach_m - kBusFront_m;
    if (plan.start_line_m >= 0.0f && plan.start_line_m > latest_line_m)
        settings.error("start_line_m", "must lie at least " + std::to_string(static_cast<int>(plan.from_m - latest_line_m)) +
                                           " m behind at_m, or the bus halts the car before it sets off: at most " +
                                           std::to_string(static_cast<int>(std::floor(latest_line_m))));
    plan.to_m = plan.from_m + drive_m;
    // The bus comes up to the car on the straight, clear of the bend's arc behind it.
    const float earliest_m = previous_bend_m(road, site.along_m) - police_stop::kComeUpTo.z + kBendClear_m;
    if (site.along_m > 0.0f && site.along_m < earliest_m && previous_bend_m(road, site.along_m) > 0.0f)
        settings.error("at_m", "the bus comes up to the car " + std::to_string(static_cast<int>(-police_stop::kComeUpTo.z)) +
                                   " m behind it, clear of the bend: at least " +
                                   std::to_string(static_cast<int>(std::ceil(earliest_m))) + " here");
    const float room_m = next_bend_m(road, site.along_m) - kBendMargin_m - plan.from_m;
    if (drive_m > room_m)
        settings.error("drive_m", "the car must stand " + std::to_string(static_cast<int>(kBendMargin_m)) +
                                      " m before the next bend: at most " +
                                      std::to_string(static_cast<int>(std::max(room_m, 0.0f))) + " m here");
    return {[plan](PieceContext& ctx) { build_stop(ctx, plan); }, 30.0f, true};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("police_stop", parse_police_stop);
