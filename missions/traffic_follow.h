#pragma once
// Keeps a traffic car from running into whatever drives ahead of it: each frame it looks along the
// car's heading for a rigid body (another car, the bus) and sets its path mover's speed by the
// gap, down to standing behind it. It looks from its middle and both its sides, so a bus that
// strays a little into its lane, or already touches its bumper, stops it too: a car moved by
// placement never gives way, and one that kept driving would shove the bus along before it. It only ever changes the mover's speed, never its waiting
// flag or tween, so the halts of stop zones and of the bus stay theirs alone.
#include "platform/behaviour.h"

class TrafficFollow final : public Behaviour {
public:
    static constexpr const char* kKindName = "TrafficFollow";
    static void describe(Kind<TrafficFollow>& kind);
    void on_start() override;
    void on_frame() override;

    float cruise_mps = 0.0f;    // 0: the mover's own speed when this starts
    float front_m = 2.3f;       // from the car's origin to its front bumper
    float half_width_m = 0.9f;  // from its middle to either side
    float eye_height_m = 0.8f;  // the height it looks ahead at
    float look_ahead_m = 16.0f;
    float min_gap_m = 3.0f;     // it stands when the body ahead is this close
    float accel_mps2 = 3.0f;    // how quickly it gets back up to speed

    // The gap to the body ahead, or a negative number when the road ahead is clear.
    float gap_ahead_m() const { return gap_m_; }

private:
    float measure_gap() const;
    float gap_m_ = -1.0f;
};
