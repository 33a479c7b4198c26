#include "platform/path_mover.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PathMover);

namespace {
constexpr float kArrived_m = 1e-4f;
}

void PathMover::describe(Kind<PathMover>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.op("Pause", &PathMover::Pause);
    kind.op("Resume", &PathMover::Resume);
    kind.field("waypoints", &PathMover::waypoints);
    kind.field("speed_mps", &PathMover::speed_mps);
    kind.field("loop", &PathMover::loop);
    kind.field("face_path", &PathMover::face_path);
    kind.field("waiting", &PathMover::waiting);
    kind.field("restart", &PathMover::restart);
    kind.field("start_at", &PathMover::start_at);
}

// The scene-start step waits until the mover is enabled, so this is the moment motion begins:
// from wherever the object stands, towards the first waypoint.
void PathMover::on_start() {
    started_ = true;
    next_ = waypoints.empty() ? 0 : std::min(start_at, waypoints.size() - 1);
    finished_ = waypoints.empty();
    if (waypoints.empty()) log_error("PathMover on \"" + object().name() + "\": no waypoints; it stays put");
}

void PathMover::Pause() {
    waiting = true;
    tween_.pause();
}

void PathMover::Resume() {
    waiting = false;
    tween_.play();
}

void PathMover::on_frame() {
    if (finished_ || waiting || !tween_.is_playing()) return;
    advance(speed_mps * engine().time().dt);
}

// Walks `distance_m` along the path, through as many waypoints as it reaches.
void PathMover::advance(float distance_m) {
    SceneObject& self = object();
    Vec3 position = self.position();
    Vec3 heading(0.0f);
    // A loop whose points all coincide would never use up the distance; one lap is enough.
    for (size_t visited = 0; visited <= waypoints.size(); ++visited) {
        const Vec3 to_next = waypoints[next_] - position;
        const float gap_m = glm::length(to_next);
        if (gap_m > kArrived_m) heading = to_next / gap_m;
        if (gap_m > distance_m) {
            position += heading * distance_m;
            break;
        }
        position = waypoints[next_];
        distance_m -= gap_m;
        if (next_ + 1 < waypoints.size()) {
            ++next_;
        } else if (loop) {
            next_ = 0;
        } else if (restart) {
            position = waypoints[0];
            next_ = std::min<size_t>(1, waypoints.size() - 1);
            heading = normalised(waypoints[next_] - position);
            break;
        } else {
            finished_ = true;
            break;
        }
    }
    self.set_position(position);
    if (!face_path || heading == Vec3(0.0f)) return;
    // Along a straight stretch the heading stays the same frame after frame: its rotation is kept.
    if (heading != faced_heading_) {
        faced_heading_ = heading;
        facing_ = look_rotation(heading);
    }
    self.set_rotation(facing_);
}
