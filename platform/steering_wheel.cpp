#include "platform/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(OnScreenWheel);

namespace {
// Nearer the centre than this share of the radius the finger's angle jumps about: it is ignored.
constexpr float kDeadCentre = 0.2f;

float wrapped_deg(float deg) { return std::remainder(deg, 360.0f); }
}  // namespace

void OnScreenWheel::describe(Kind<OnScreenWheel>& kind) {
    kind.wants(Callback::frame);
    kind.field("lock_deg", &OnScreenWheel::lock_deg).range(30.0f, 540.0f);
    kind.field("return_deg_per_s", &OnScreenWheel::return_deg_per_s).range(90.0f, 10000.0f);
}

// The wheel turns by as much as the finger went round its centre since the last move, so it
// turns the same from wherever on the rim it was grabbed, and stops at the lock.
void OnScreenWheel::drag(Vec2 at, bool first) {
    held_ = true;
    if (first) has_reference_ = false;
    if (glm::length(at) < kDeadCentre) return;
    const float finger_deg = glm::degrees(std::atan2(at.x, -at.y));  // 0 at the top, clockwise
    if (has_reference_) turn_deg_ = std::clamp(turn_deg_ + wrapped_deg(finger_deg - reference_deg_), -lock_deg, lock_deg);
    reference_deg_ = finger_deg;
    has_reference_ = true;
}

void OnScreenWheel::let_go() {
    held_ = false;
    has_reference_ = false;
}

// Runs each frame in wall time, so the spring is as quick in slow motion.
void OnScreenWheel::on_frame() {
    if (!held_) {
        const float step = return_deg_per_s * engine().time().unscaled_dt;
        turn_deg_ = turn_deg_ > 0.0f ? std::max(turn_deg_ - step, 0.0f) : std::min(turn_deg_ + step, 0.0f);
    }
    object().set_local_euler_deg({0.0f, 0.0f, -turn_deg_});  // the screen's roll is counter-clockwise
}
