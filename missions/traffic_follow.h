#pragma once
// Keeps a traffic car from running into whatever drives ahead of it: each frame it looks along the
// car's heading for a rigid body (another car, the bus) and sets its path mover's speed by the
// gap, down to standing behind it. It looks from its middle and both its sides, so a bus that
// strays a little into its lane, or already touches its bumper, stops it too: a car moved by
// placement never gives way, and one that kept driving would shove the bus along before it.
//
// It gives way to the level's vehicles (the buses) where they are about to be: a bus that will
// cross the stretch of lane the car covers in the next moment (running a red light across its
// path) stops the car until it has passed, unless the car is in the bus's way already, when it
// drives on out of it. A car and a standing bus each in the other's way (nose to nose, or the
// bus's nose against the car's side) would wait for good: after a moment the car backs away
// along its lane, while its rear is clear, to give the bus room; it drives on once the bus is
// out of its lane.
//
// It only ever changes the mover's speed and the car's place, never its waiting flag or tween,
// so the halts of stop zones and of the bus stay theirs alone.
#include <vector>

#include "missions/give_way.h"
#include "platform/behaviour.h"
#include "platform/physics.h"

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
    float give_way_s = 1.5f;    // how far ahead in time it looks for a bus crossing its lane
    float back_off_after_s = 1.0f;  // in a standing bus's way this long, it backs away
    float back_off_most_m = 6.0f;
    float back_off_mps = 1.5f;

    // The gap to the body ahead, or a negative number when the road ahead is clear.
    float gap_ahead_m() const { return gap_m_; }
    // Metres it has backed away from a bus since it last drove on.
    float backed_m() const { return backed_m_; }

private:
    struct Vehicle {
        Ref<RigidBody> body;
        Footprint footprint;
    };
    float measure_gap() const;
    bool is_giving_way(const Vehicle& vehicle, float speed_mps) const;
    bool is_blocking_each_other(const Vehicle& vehicle, float room_m) const;
    bool is_rear_clear() const;
    void back_off(float dt_s);

    std::vector<Vehicle> vehicles_;
    float gap_m_ = -1.0f;
    float blocked_s_ = 0.0f;
    bool backing_ = false;
    float backed_m_ = 0.0f;
};
