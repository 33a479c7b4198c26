#pragma once
// A splash where the player's bus drops into the water: sits on a lake's trigger volume and, on
// each entry of a collider tagged "Player" (the bus's shell), moves `splash` (a hidden object
// carrying a ParticleEffect) to where it came in, on the surface, and plays it from the start.
#include "platform/behaviour.h"

class WaterSplash final : public Behaviour {
public:
    static constexpr const char* kKindName = "WaterSplash";
    static void describe(Kind<WaterSplash>& kind);
    void on_trigger_enter(Collider& other) override;

    Ref<> splash;
    float surface_y_m = 0.1f;  // height of the water's surface in the lake's own frame
};
