#pragma once
// The engine's clock as behaviours read it through engine().time().
#include <cstdint>

struct Time {
    static constexpr float kPhysicsStep = 0.02f;
    float dt = 0.0f;           // this frame's game time, scaled
    float unscaled_dt = 0.0f;  // this frame's wall time
    double game_time = 0.0;    // scaled seconds since the engine started
    double physics_time = 0.0; // fixed-step seconds simulated since the engine started
    double real_time = 0.0;    // unscaled seconds since the engine started
    float time_scale = 1.0f;
    uint64_t frame = 0;
};
