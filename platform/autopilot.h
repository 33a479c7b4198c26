#pragma once
// The autopilot, for tests and demos: drives the bus along the route its level authors, only by
// deciding the vehicle controller's pedals and steering, and presses the buttons a player would
// press on the way (open the door at a stop, close a dialog) once they are shown.
//
// A level template puts an AutopilotRoute on its root. The Autopilot sits on each bus beside the
// VehicleController and works while PlatformServices::autopilot_on is set and its bus is driven:
// each frame it decides `input()`, which whatever drives the bus hands to the controller. Switched
// on in the middle of a level (or again after a while off), it takes over from where the bus
// and the level's missions are: see pending_step().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/services.h"

class VehicleController;

struct RouteStep {
    Vec3 point{0.0f};       // in the frame of the object carrying the route
    float speed_kmh = 30.0f; // cruising speed on the way to this point
    float stop_s = 0.0f;     // above 0: come to rest at the point and stand this long (the route's
                             // last point is always a stop)
    std::string press;       // a button to press once it is shown while this step is current
    float press_delay_s = 0.0f;  // how long the button must have been shown before it is pressed,
                                 // as a player takes a moment to see it
    float press_wait_s = 30.0f;  // the longest a stop waits for its button before going on
    Ref<> frame;             // set: `point` is in this object's frame and moves with it (a car)
    std::function<bool()> hold_while;  // set and true: the step is a stop at its point and is not
                                       // done (a red light, a passenger still walking to the bus)
    // Set: true once the game is past this step (its button has done its work, its mission has
    // moved on), wherever the bus is. Such a step is done as soon as it comes true, and it is
    // what tells an autopilot taking over mid-level whether to skip the step; a step without it
    // is skipped then only when it lies behind the bus along the road.
    std::function<bool()> is_done;
};

class AutopilotRoute : public Component {
public:
    std::vector<RouteStep> steps;
    float pass_radius_m = 5.0f;  // a point driven through counts as reached this close
    float stop_radius_m = 2.5f;  // a stop counts as reached when standing this close
    // Set: metres along the level's road of a world point, for finding the bus's place on the
    // route when the autopilot takes over mid-level.
    std::function<float(Vec3)> along_m;
    // Set: the button that puts a lost bus back on the road, pressed (as a player would) when the
    // bus has failed to get round something at one place twice (once on each side), or has
    // circled a whole round without reaching its point.
    std::string reset_button;
};

class Autopilot final : public Behaviour {
public:
    static constexpr const char* kKindName = "Autopilot";
    static void describe(Kind<Autopilot>& kind);
    void on_frame() override;

    float braking_mps2 = 1.6f;        // planned deceleration towards a stop
    float corner_speed_kmh = 14.0f;   // the most it takes into a sharp turn
    float speed_gain = 0.35f;         // throttle per m/s of speed error
    // Traffic: it keeps this gap to any rigid body ahead (a car), slowing as if to stop there.
    float follow_gap_m = 6.0f;
    float follow_braking_mps2 = 2.5f;
    float look_ahead_m = 40.0f;

    const DriveInput& input() const { return input_; }
    size_t step_index() const { return step_; }
    bool is_route_done() const;

private:
    struct Progress {
        bool reached = false;
        float standing_s = 0.0f;   // time at rest at a stop
        bool pressed = false;
        float shown_s = 0.0f;      // how long the step's button has been shown
        bool backing_off = false;  // from a car it stands too close behind
        float turned_deg = 0.0f;   // the bus's turn since it set off for the point, signed
    };
    AutopilotRoute* route();
    // The first step that neither the game nor the bus is past: where a late start takes over.
    size_t pending_step(const AutopilotRoute& found) const;
    void take_over_after_a_gap(const AutopilotRoute& found);
    bool is_button_shown(const RouteStep& step) const;
    bool is_stop(const RouteStep& step) const;
    Vec3 world_point(const RouteStep& step) const;
    // Metres of clear road ahead of the bus's nose up to the nearest rigid body, or look_ahead_m.
    float clear_road_ahead_m();
    float nose_m();
    DriveInput hold(const VehicleController& controller) const;
    void press_if_shown(const RouteStep& step);
    struct Whereabouts {          // of the bus, against the current step's point
        float distance_m;
        bool behind;               // the point lies behind the bus
        bool standing;
        bool in_place;             // a stop whose button is up: the game counts the bus there
    };
    bool step_is_done(const RouteStep& step, const Whereabouts& at);
    bool backs_off(const RouteStep& step, float clear_m, const VehicleController& controller);
    void plan_backing_up(const AutopilotRoute& found);
    void unstick(const VehicleController& controller);
    float clear_offset_m(float side);
    float clear_ahead_from_m(Vec3 from_local, float length_m) const;
    void plan_way_round(float side);
    bool drives_round(const VehicleController& controller);
    bool resets_when_stuck_again();
    bool backs_up(const AutopilotRoute& found, const VehicleController& controller);
    void steer_and_pace(const VehicleController& controller, const RouteStep& step, Vec3 point_world);
    void resets_when_circling();
    bool press_reset(const char* why);

    DriveInput input_;
    Ref<AutopilotRoute> route_;
    ObjectId route_object_;
    size_t step_ = 0;
    Progress progress_;
    uint64_t last_frame_ = 0;  // the last frame it drove in; a gap since means taking over anew
    bool has_driven_ = false;
    float nose_m_ = -1.0f;  // from the origin to the front of its solid colliders; found once
    // Taken over past a step the game still waits for: the earlier route point it backs up to
    // first, for how long it has, and the step it backed up for (once per step: a bus that could
    // not back all the way goes on from where it stands).
    std::optional<size_t> backing_to_;
    float backing_s_ = 0.0f;
    std::optional<size_t> backed_up_for_;
    // Pressing on against something solid: how long so far, and while backing away from it, for
    // how much longer and with which steer it wanted.
    float stuck_s_ = 0.0f;
    bool head_on_ahead_ = false;  // the nearest body ahead, close up, faces the bus
    float unstick_left_s_ = 0.0f;
    float unstick_steer_ = 0.0f;
    // After backing off: the point beside the obstacle it drives to before going on, how long it
    // has been at it, and where it was last stuck and how often there.
    std::optional<Vec3> way_round_;
    float way_round_s_ = 0.0f;
    Vec3 stuck_at_{0.0f};
    int stuck_here_ = 0;
};
