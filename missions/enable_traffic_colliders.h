#pragma once
// Keeps the traffic cars' box colliders off for the first second after the level starts, while the
// cars settle on their paths, then switches them all on at once.
#include <vector>

#include "platform/behaviour.h"
#include "platform/physics.h"

class EnableTrafficColliders final : public Behaviour {
public:
    static constexpr const char* kKindName = "EnableTrafficColliders";
    static void describe(Kind<EnableTrafficColliders>& kind);
    void on_start() override;

    static constexpr float kDelay_s = 1.0f;

    // Filled in by the level template: switched off there.
    std::vector<Ref<Collider>> trafficCars;

private:
    // A delayed call, 1 second after the start.
    void EnableBoxCollidersOfTrafficCars();
};
