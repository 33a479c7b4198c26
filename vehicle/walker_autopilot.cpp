#include "vehicle/walker_autopilot.h"

#include <algorithm>

#include "platform/engine.h"
#include "vehicle/walking_player.h"

BUSDRIVE_REGISTER_BEHAVIOUR(WalkerAutopilot);

void WalkerAutopilot::describe(Kind<WalkerAutopilot>& kind) { kind.wants(Callback::frame); }

// Runs in the per-frame step; the walker may read the input in this frame or the next, as the
// steps happen to be ordered: either way it walks the same path.
void WalkerAutopilot::on_frame() {
    if (!engine().services().autopilot_on) return;
    WalkingPlayer* walker = object().get<WalkingPlayer>();
    if (!walker) return;
    walker->autopilot_axes = Vec2(0.0f);
    const Vec3 at = object().position();
    while (!is_done()) {
        const Vec3 to = waypoints[next_] - at;
        const float distance_m = glm::length(Vec2(to.x, to.z));
        if (distance_m < reach_radius_m) {
            ++next_;
            continue;
        }
        const bool last = next_ + 1 == waypoints.size();
        const float push = last ? std::clamp(distance_m / slow_within_m, 0.3f, 1.0f) : 1.0f;
        walker->autopilot_axes = walker->stick_towards(Vec3(to.x, 0.0f, to.z) / distance_m) * push;
        return;
    }
}
