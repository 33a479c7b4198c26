#pragma once
// A hammer's swing: its object (the pivot over the road) rocks about its local Z axis as a
// pendulum, amplitude_deg * sin(2 pi (t + phase_s) / period_s), t the game clock. The angle is a
// function of the clock alone, so anyone can tell where the hammer will be at a later moment.
#include "platform/behaviour.h"

class HammerSwing final : public Behaviour {
public:
    static constexpr const char* kKindName = "HammerSwing";
    static void describe(Kind<HammerSwing>& kind);
    void on_start() override;
    void on_frame() override;

    // The swing's angle at game-clock time `time_s`, degrees.
    float angle_at(double time_s) const;

    // What a swing may be, however it is set (a level file's piece keys or its fields): slow
    // enough to time, wide enough to cross the lane.
    static constexpr float kMinPeriod_s = 12.0f;
    static constexpr float kMaxPeriod_s = 40.0f;
    static constexpr float kMinAmplitude_deg = 40.0f;
    static constexpr float kMaxAmplitude_deg = 85.0f;
    static constexpr float kMaxPhase_s = 40.0f;

    float amplitude_deg = 75.0f;
    float period_s = 10.0f;
    float phase_s = 0.0f;

private:
    Quat rest_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
