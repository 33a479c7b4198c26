#include "vehicle/walker_autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "vehicle/walking_player.h"

BUSDRIVE_REGISTER_BEHAVIOUR(WalkerAutopilot);

void WalkerAutopilot::describe(Kind<WalkerAutopilot>& kind) {
    kind.wants(Callback::frame);
    kind.field("waypoints", &WalkerAutopilot::waypoints);
    kind.field("reach_radius_m", &WalkerAutopilot::reach_radius_m);
    kind.field("slow_within_m", &WalkerAutopilot::slow_within_m);
    kind.field("goal", &WalkerAutopilot::goal).may_be_unset();  // the waypoints alone
}

// Runs in the per-frame step, while the character is out, whether the autopilot is on or not;
// the walker may read the input in this frame or the next, as the steps happen to be ordered:
// either way it walks the same path.
void WalkerAutopilot::on_frame() {
    const Vec3 at = object().position();
    const uint64_t frame = engine().time().frame;
    if (!has_been_out_ || frame != out_frame_ + 1) {  // hidden last frame: the character came out
        came_out_at_ = at;
        is_walking_ = false;
    }
    has_been_out_ = true;
    out_frame_ = frame;
    WalkingPlayer* walker = object().get<WalkingPlayer>();
    if (!engine().services().autopilot_on || !walker) {
        is_walking_ = false;
        return;
    }
    // A walk once finished stays finished: out again, the character is beside the bus.
    if (!is_walking_ && !is_done()) next_ = nearest_way_on(at);
    is_walking_ = true;
    walker->autopilot_axes = Vec2(0.0f);
    while (!is_done()) {
        const Vec3 to = waypoints[next_] - at;
        const float distance_m = glm::length(Vec2(to.x, to.z));
        if (distance_m < reach_radius_m) {
            ++next_;
            continue;
        }
        walk_towards(*walker, to, next_ + 1 == waypoints.size() && !goal);
        return;
    }
    // On into the goal: it is reached when something else takes the character in (or away).
    const SceneObject* target = goal.get();
    if (target && target->is_shown()) walk_towards(*walker, target->position() - at, false);
}

// Sets the stick towards `to` (its height ignored); `easing`, slower as it gets near.
void WalkerAutopilot::walk_towards(WalkingPlayer& walker, Vec3 to, bool easing) const {
    const float distance_m = glm::length(Vec2(to.x, to.z));
    if (distance_m <= 0.0f) return;
    const float push = easing ? std::clamp(distance_m / slow_within_m, 0.3f, 1.0f) : 1.0f;
    walker.autopilot_axes = walker.stick_towards(Vec3(to.x, 0.0f, to.z) / distance_m) * push;
}

// The waypoint ending the leg of the walk nearest to `at`, the first leg starting where the
// character came out: a walker found half way along a leg heads for its end, not back to its start.
size_t WalkerAutopilot::nearest_way_on(Vec3 at) const {
    const Vec2 here{at.x, at.z};
    size_t best = 0;
    float best_m = INFINITY;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const Vec2 to{waypoints[i].x, waypoints[i].z};
        const Vec3 start = i == 0 ? came_out_at_ : waypoints[i - 1];
        const Vec2 from{start.x, start.z};
        const Vec2 leg = to - from;
        const float length2 = glm::dot(leg, leg);
        const float t = length2 > 0.0f ? std::clamp(glm::dot(here - from, leg) / length2, 0.0f, 1.0f) : 0.0f;
        const float off_m = glm::length(here - (from + leg * t));
        if (off_m < best_m) {
            best_m = off_m;
            best = i;
        }
    }
    return best;
}
