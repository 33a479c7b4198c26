/*
 * Swings its object about local y: on_frame advances the angle in the current direction, and a
 * repeating call flips that direction.
 */
#include "effects/rotating_panel.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(RotatingPanel);

namespace {
constexpr float kTurnRate_deg_per_s = 20.0f;
}

void RotatingPanel::describe(Kind<RotatingPanel>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    // The repeating call refers to the method by this name, so the two strings must match.
    kind.op("changeDirection", &RotatingPanel::changeDirection);
}

void RotatingPanel::on_start() { invoke_repeating("changeDirection", 1.0f, 1.0f); }

void RotatingPanel::on_frame() {
    const Vec3 euler = object().local_euler_deg();
    const float turned = euler.y + engine().time().dt * kTurnRate_deg_per_s * direction;
    // Folds the angle back at the limit: with angle 90, a turn to 91 becomes 89.
    object().set_local_euler_deg({euler.x, ping_pong(turned, angle), euler.z});
}
