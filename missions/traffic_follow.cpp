#include "missions/traffic_follow.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/path_mover.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TrafficFollow);

namespace {
constexpr float kStill_mps = 0.5f;        // a bus slower than this is treated as standing
constexpr float kSideMargin_m = 0.2f;     // room kept beside the car's own width
constexpr float kLengthMargin_m = 1.0f;   // and ahead of its bumper
constexpr float kGiveWayStep_s = 0.1f;
constexpr float kBlockedWithin_m = 1.5f;  // this close ahead of a bus's nose, a car is in its way
constexpr float kRoomMade_m = 2.5f;       // and backing gives it this much more
}  // namespace

void TrafficFollow::describe(Kind<TrafficFollow>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("cruise_mps", &TrafficFollow::cruise_mps);
    kind.field("front_m", &TrafficFollow::front_m);
    kind.field("half_width_m", &TrafficFollow::half_width_m);
    kind.field("eye_height_m", &TrafficFollow::eye_height_m);
    kind.field("look_ahead_m", &TrafficFollow::look_ahead_m);
    kind.field("min_gap_m", &TrafficFollow::min_gap_m);
    kind.field("accel_mps2", &TrafficFollow::accel_mps2);
    kind.field("give_way_s", &TrafficFollow::give_way_s);
    kind.field("back_off_after_s", &TrafficFollow::back_off_after_s);
    kind.field("back_off_most_m", &TrafficFollow::back_off_most_m);
    kind.field("back_off_mps", &TrafficFollow::back_off_mps);
}

// The level's vehicles are built with it, so they are found once here, never per frame.
void TrafficFollow::on_start() {
    const PathMover* mover = object().get<PathMover>();
    if (!mover) log_error("scene content: traffic car \"" + object().name() + "\" has no path mover to pace");
    if (mover && cruise_mps <= 0.0f) cruise_mps = mover->speed_mps;
    for (const VehicleController* vehicle : engine().find_all<VehicleController>()) {
        const SceneObject& body_object = vehicle->object();
        if (body_object.get<RigidBody>()) vehicles_.push_back({body_object.get<RigidBody>(), measure_footprint(body_object)});
    }
}

// Only bodies count: a tree or a wall beside a bend is never a reason to stand. The rays start at
// the car's middle, so a body already at or past its bumper shows as a gap of 0.
float TrafficFollow::measure_gap() const {
    const SceneObject& self = object();
    const Vec3 heading = self.forward();
    const RigidBody* own_body = self.get<RigidBody>();
    float gap_m = -1.0f;
    for (float side : {-half_width_m, 0.0f, half_width_m}) {
        const Vec3 eye = self.transform_point({side, eye_height_m, 0.0f});
        const auto hit = self.engine().physics().raycast_to_body(eye, heading, front_m + look_ahead_m, own_body);
        if (!hit) continue;
        const float gap_here_m = std::max(hit->distance - front_m, 0.0f);
        gap_m = gap_m < 0.0f ? gap_here_m : std::min(gap_m, gap_here_m);
    }
    return gap_m;
}

// A moving bus that will be in the lane the car covers at its pace (picking up speed as it
// does), at any moment up to give_way_s ahead; a standing one anywhere across the stopping gap,
// corners between the rays included. A car already in the bus's way, which the bus would meet
// standing as well, drives on out of it instead.
bool TrafficFollow::is_giving_way(const Vehicle& vehicle, float speed_mps) const {
    const RigidBody* body = vehicle.body.get();
    if (!body || !body->object().is_shown()) return false;
    const Vec3 velocity = body->velocity();
    const LaneAhead standing_lane{half_width_m + kSideMargin_m, front_m, min_gap_m};
    if (glm::length(velocity) < kStill_mps)
        return is_in_lane_ahead(object(), standing_lane, body->object(), vehicle.footprint, Vec3(0.0f), 0.0f);
    const LaneAhead own_place{half_width_m + kSideMargin_m, -front_m, 2.0f * front_m + kLengthMargin_m};
    float covered_m = 0.0f;
    for (float t = 0.0f; t <= give_way_s; t += kGiveWayStep_s) {
        if (is_in_lane_ahead(object(), own_place, body->object(), vehicle.footprint, velocity, t)) return false;
        const LaneAhead lane{half_width_m + kSideMargin_m, front_m, covered_m + kLengthMargin_m};
        if (is_in_lane_ahead(object(), lane, body->object(), vehicle.footprint, velocity, t)) return true;
        speed_mps = std::min(cruise_mps, speed_mps + accel_mps2 * kGiveWayStep_s);
        covered_m += speed_mps * kGiveWayStep_s;
    }
    return false;
}

// A standing bus in the car's lane just ahead, with the car just ahead of the bus: neither can
// drive on without shoving the other (nose to nose, or the bus's nose against the car's side).
// `room_m` is how far ahead of the bus the car still counts as in its way.
bool TrafficFollow::is_blocking_each_other(const Vehicle& vehicle, float room_m) const {
    const RigidBody* body = vehicle.body.get();
    if (!body || !body->object().is_shown() || glm::length(body->velocity()) >= kStill_mps) return false;
    const SceneObject& bus = body->object();
    const LaneAhead car_lane{half_width_m, front_m, min_gap_m + kLengthMargin_m};
    if (!is_in_lane_ahead(object(), car_lane, bus, vehicle.footprint, Vec3(0.0f), 0.0f)) return false;
    const Footprint& bus_outline = vehicle.footprint;
    const LaneAhead bus_lane{bus_outline.half_m.x, bus_outline.centre_m.y + bus_outline.half_m.y, room_m};
    const Footprint car_outline{Vec2(0.0f), Vec2(half_width_m, front_m)};
    return is_in_lane_ahead(bus, bus_lane, object(), car_outline, Vec3(0.0f), 0.0f);
}

bool TrafficFollow::is_rear_clear() const {
    const SceneObject& self = object();
    const Vec3 eye = self.transform_point({0.0f, eye_height_m, 0.0f});
    return !self.engine().physics().raycast(eye, -self.forward(), front_m + kLengthMargin_m + 0.5f, self.get<RigidBody>());
}

// Straight back along its heading: on its lane's straight it stays on its path, and the mover
// carries on from wherever it stands.
void TrafficFollow::back_off(float dt_s) {
    if (backed_m_ >= back_off_most_m || !is_rear_clear()) return;
    const float step_m = std::min(back_off_mps * dt_s, back_off_most_m - backed_m_);
    object().set_position(object().position() - object().forward() * step_m);
    backed_m_ += step_m;
}

void TrafficFollow::on_frame() {
    PathMover* mover = object().get<PathMover>();
    if (!mover || mover->waiting || mover->is_finished()) return;
    gap_m_ = measure_gap();
    float target_mps = cruise_mps;
    if (gap_m_ >= 0.0f)
        target_mps *= std::clamp((gap_m_ - min_gap_m) / std::max(look_ahead_m - min_gap_m, 0.1f), 0.0f, 1.0f);
    // Once backing, it goes on until the bus has a little more room than it needed to start.
    const float room_m = backing_ ? kRoomMade_m + kBlockedWithin_m : kBlockedWithin_m;
    bool blocked = false;
    for (const Vehicle& vehicle : vehicles_) {
        if (is_giving_way(vehicle, mover->speed_mps)) target_mps = 0.0f;
        blocked = blocked || is_blocking_each_other(vehicle, room_m);
    }
    const float dt_s = engine().time().dt;
    mover->speed_mps = std::min(target_mps, mover->speed_mps + accel_mps2 * dt_s);
    blocked_s_ = blocked && mover->speed_mps <= 0.0f ? blocked_s_ + dt_s : 0.0f;
    backing_ = blocked_s_ >= back_off_after_s;
    if (backing_) back_off(dt_s);
    if (mover->speed_mps > 0.0f) backed_m_ = 0.0f;
}
