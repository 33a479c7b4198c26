#pragma once
// The waypoint path mover: carries its object along a list of world points at a steady speed,
// turning it to face along the path, once or round and round. It moves the object by placement,
// so it needs no rigid body; give the object a kinematic one for its colliders to meet triggers.
//
// Motion starts the first time the mover is enabled (it may be created disabled and switched on
// later) and runs in the per-frame step, on game time. Setting `waiting`, pausing the tween or
// disabling the mover each hold the object where it stands; undoing it carries on from there.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

// The running motion of a path mover, which missions pause and play.
class PathTween {
public:
    void pause() { playing_ = false; }
    void play() { playing_ = true; }
    bool is_playing() const { return playing_; }

private:
    bool playing_ = true;
};

class PathMover final : public Behaviour {
public:
    static constexpr const char* kKindName = "PathMover";
    static void describe(Kind<PathMover>& kind);
    void on_start() override;
    void on_frame() override;
    void Pause();   // sets `waiting` and pauses the tween
    void Resume();  // clears `waiting` and plays the tween

    std::vector<Vec3> waypoints;  // world positions, in order
    float speed_mps = 4.0f;
    bool loop = false;            // after the last point, head for the first again
    bool restart = false;         // after the last point, jump back to the first and go on from
                                  // there (a one-way path that starts over; `loop` wins if both)
    bool face_path = true;
    size_t start_at = 0;          // the waypoint it heads for first, from wherever it stands
    bool waiting = false;

    // The motion once it has started; nullptr before the mover was first enabled.
    PathTween* tween() { return started_ ? &tween_ : nullptr; }
    bool is_finished() const { return finished_; }
    // Index of the waypoint the object is heading for.
    size_t next_waypoint() const { return next_; }

private:
    void advance(float distance_m);

    PathTween tween_;
    bool started_ = false;
    bool finished_ = false;
    size_t next_ = 0;
    Vec3 faced_heading_{0.0f};  // the heading `facing_` turns the object to
    Quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
};
