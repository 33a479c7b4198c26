#pragma once
// Spins a traffic car's four wheels about their own axles while it is switched on: 1000 degrees
// per second of game time, so nothing turns while the game is paused.
#include "platform/behaviour.h"

class wheelrotation final : public Behaviour {
public:
    static constexpr const char* kKindName = "wheelrotation";
    static void describe(Kind<wheelrotation>& kind);
    void on_frame() override;

    static constexpr float kSpin_deg_per_s = 1000.0f;

    // Filled in by the level template.
    Ref<> wheelFR;
    Ref<> wheelFL;
    Ref<> wheelRR;
    Ref<> wheelRL;
};
