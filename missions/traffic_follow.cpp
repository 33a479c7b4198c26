#include "missions/traffic_follow.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/path_mover.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TrafficFollow);

void TrafficFollow::describe(Kind<TrafficFollow>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("cruise_mps", &TrafficFollow::cruise_mps);
    kind.field("front_m", &TrafficFollow::front_m);
    kind.field("half_width_m", &TrafficFollow::half_width_m);
    kind.field("eye_height_m", &TrafficFollow::eye_height_m);
    kind.field("look_ahead_m", &TrafficFollow::look_ahead_m);
    kind.field("min_gap_m", &TrafficFollow::min_gap_m);
    kind.field("accel_mps2", &TrafficFollow::accel_mps2);
}

void TrafficFollow::on_start() {
    const PathMover* mover = object().get<PathMover>();
    if (!mover) log_error("scene content: traffic car \"" + object().name() + "\" has no path mover to pace");
    if (mover && cruise_mps <= 0.0f) cruise_mps = mover->speed_mps;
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

void TrafficFollow::on_frame() {
    PathMover* mover = object().get<PathMover>();
    if (!mover || mover->waiting || mover->is_finished()) return;
    gap_m_ = measure_gap();
    float target_mps = cruise_mps;
    if (gap_m_ >= 0.0f)
        target_mps *= std::clamp((gap_m_ - min_gap_m) / std::max(look_ahead_m - min_gap_m, 0.1f), 0.0f, 1.0f);
    const float dt_s = engine().time().dt;
    mover->speed_mps = std::min(target_mps, mover->speed_mps + accel_mps2 * dt_s);
}
