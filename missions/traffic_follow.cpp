/*
 * Paces a car by rewriting its path mover's speed from a forward ray's distance. on_start settles
 * the cruise speed, measure_gap finds the body ahead, and on_frame turns the gap into a target
 * speed.
 */
#include "missions/traffic_follow.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/path_mover.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TrafficFollow);

void TrafficFollow::describe(Kind<TrafficFollow>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void TrafficFollow::on_start() {
    const PathMover* mover = object().get<PathMover>();
    if (!mover) log_error("scene content: traffic car \"" + object().name() + "\" has no path mover to pace");
    // The mover's speed has to be saved before on_frame begins overwriting it.
    if (mover && cruise_mps <= 0.0f) cruise_mps = mover->speed_mps;
}

// Only bodies count: a tree or a wall beside a bend is never a reason to stand.
float TrafficFollow::measure_gap() const {
    const SceneObject& self = object();
    const Vec3 heading = self.forward();
    const Vec3 eye = self.position() + kUp * eye_height_m + heading * front_m;
    const RigidBody* own_body = self.get<RigidBody>();
    const auto hit = self.engine().physics().raycast(eye, heading, look_ahead_m, own_body);
    if (!hit || !hit->collider) return -1.0f;
    const RigidBody* body = hit->collider->attached_body();
    return body && body != own_body ? hit->distance : -1.0f;
}

void TrafficFollow::on_frame() {
    PathMover* mover = object().get<PathMover>();
    if (!mover || mover->waiting || mover->is_finished()) return;
    gap_m_ = measure_gap();
    float target_mps = cruise_mps;
    // With the default distances a gap of 9.5 m gives (9.5 - 3) / (16 - 3) = 0.5, half the cruise
    // speed. The 0.1 floor prevents a division by zero.
    if (gap_m_ >= 0.0f)
        target_mps *= std::clamp((gap_m_ - min_gap_m) / std::max(look_ahead_m - min_gap_m, 0.1f), 0.0f, 1.0f);
    const float dt_s = engine().time().dt;
    // Slowing takes effect at once, while speeding up is limited: 3 m/s² over a 0.02 s frame adds
    // 0.06 m/s.
    mover->speed_mps = std::min(target_mps, mover->speed_mps + accel_mps2 * dt_s);
}
