/*
 * Sets the hammer's rotation each frame from the game clock through angle_at, on top of the
 * rotation it had at start, so no error builds up from frame to frame.
 */
#include "courses/hammer_swing.h"

#include <cmath>

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(HammerSwing);

void HammerSwing::describe(Kind<HammerSwing>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("amplitude_deg", &HammerSwing::amplitude_deg).range(kMinAmplitude_deg, kMaxAmplitude_deg);
    kind.field("period_s", &HammerSwing::period_s).range(kMinPeriod_s, kMaxPeriod_s);
    kind.field("phase_s", &HammerSwing::phase_s).range(0.0f, kMaxPhase_s);
}

void HammerSwing::on_start() {
    rest_rotation_ = object().local_rotation();
    // Poses the hammer straight away instead of leaving it at rest until its first frame step.
    on_frame();
}

float HammerSwing::angle_at(double time_s) const {
    // The floor of 0.1 s keeps a zero period from dividing by zero. With a 12 s period and no
    // phase, 3 s is a quarter cycle, the full amplitude.
    const double cycles = (time_s + phase_s) / std::max(period_s, 0.1f);
    return amplitude_deg * static_cast<float>(std::sin(glm::two_pi<double>() * cycles));
}

void HammerSwing::on_frame() {
    const float angle_rad = glm::radians(angle_at(engine().time().game_time));
    object().set_local_rotation(rest_rotation_ * glm::angleAxis(angle_rad, Vec3(0.0f, 0.0f, 1.0f)));
}
