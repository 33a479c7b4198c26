/*
 * Derives the light's phase from a running clock and applies it to lamps and stop zone together.
 * on_start shows the phase at the offset; on_frame advances the clock and calls show again when
 * phase_at gives a different phase.
 */
#include "missions/traffic_light.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TrafficLight);

namespace {
constexpr Colour kUnlit{0.12f, 0.12f, 0.12f, 1.0f};
constexpr Colour kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Colour kRed{1.0f, 0.12f, 0.08f, 1.0f};
constexpr Colour kAmber{1.0f, 0.65f, 0.05f, 1.0f};
constexpr Colour kGreen{0.15f, 1.0f, 0.3f, 1.0f};

void light(const std::vector<Ref<Visual>>& lamps, bool lit, Colour colour) {
    for (const Ref<Visual>& lamp : lamps) {
        if (Visual* visual = lamp.get()) {
            visual->colour = lit ? colour : kUnlit;
            visual->emission = lit ? colour : kBlack;
        }
    }
}
}  // namespace

void TrafficLight::describe(Kind<TrafficLight>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void TrafficLight::on_start() {
    // Keeps the template's place as the fixed reference, so that repeated greens do not add up the
    // away offset.
    if (SceneObject* found = zone.get()) zone_at_line_ = found->local_position();
    else log_error("TrafficLight.zone: not set on \"" + object().name() + "\"; the light stops no car");
    clock_s_ = offset_s;
    // Shown unconditionally: phase_ already starts as red, so the comparison in on_frame would
    // never set the lamps for a first red phase.
    show(phase_at(clock_s_));
}

void TrafficLight::on_frame() {
    clock_s_ += engine().time().dt;
    const Phase now = phase_at(clock_s_);
    if (now != phase_) show(now);
}

TrafficLight::Phase TrafficLight::phase_at(float cycle_time_s) const {
    const float cycle_s = red_s + green_s + amber_s;
    // A cycle without length stays red and keeps a zero divisor out of fmod.
    if (cycle_s <= 0.0f) return Phase::red;
    // With the default times the cycle is 22 s: a clock of 35 s is 13 s into it, past the 12 s of
    // red and before 20 s, so green.
    const float into_s = std::fmod(cycle_time_s, cycle_s);
    if (into_s < red_s) return Phase::red;
    if (into_s < red_s + green_s) return Phase::green;
    return Phase::amber;
}

// The zone moves by placement: the physics step after this frame reports the cars it left (on
// green) or now covers (on red), and the zone halts or releases them.
void TrafficLight::show(Phase phase) {
    phase_ = phase;
    light(redLamps, phase == Phase::red, kRed);
    light(amberLamps, phase == Phase::amber, kAmber);
    light(greenLamps, phase == Phase::green, kGreen);
    if (SceneObject* found = zone.get())
        found->set_local_position(phase == Phase::green ? zone_at_line_ + zoneAwayOffset : zone_at_line_);
}
