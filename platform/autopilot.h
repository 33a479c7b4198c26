#pragma once
// The autopilot, for tests and demos: drives the bus along the route its level authors, only by
// deciding the vehicle controller's pedals and steering, and presses the buttons a player would
// press on the way (open the door at a stop, close a dialog) once they are shown.
//
// A level template puts an AutopilotRoute on its root. The Autopilot sits on each bus beside the
// VehicleController and works while PlatformServices::autopilot_on is set and its bus is driven:
// each frame it decides `input()`, which whatever drives the bus hands to the controller.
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
    float press_wait_s = 30.0f;  // the longest a stop waits for its button before going on
};

class AutopilotRoute : public Component {
public:
    std::vector<RouteStep> steps;
    float pass_radius_m = 5.0f;  // a point driven through counts as reached this close
    float stop_radius_m = 2.5f;  // a stop counts as reached when standing this close
};

class Autopilot final : public Behaviour {
public:
    static constexpr const char* kKindName = "Autopilot";
    static void describe(Kind<Autopilot>& kind);
    void on_frame() override;

    float braking_mps2 = 1.6f;        // planned deceleration towards a stop
    float corner_speed_kmh = 14.0f;   // the most it takes into a sharp turn
    float speed_gain = 0.35f;         // throttle per m/s of speed error

    const DriveInput& input() const { return input_; }
    size_t step_index() const { return step_; }
    bool is_route_done() const;

private:
    struct Progress {
        bool reached = false;
        float standing_s = 0.0f;   // time at rest at a stop
        bool pressed = false;
    };
    AutopilotRoute* route();
    bool is_stop(const RouteStep& step) const;
    DriveInput hold(const VehicleController& controller) const;
    void press_if_shown(const RouteStep& step);
    bool step_is_done(const RouteStep& step, float distance_m, bool behind, bool standing);
    void steer_and_pace(const VehicleController& controller, const RouteStep& step, Vec3 point_world);

    DriveInput input_;
    Ref<AutopilotRoute> route_;
    ObjectId route_object_;
    size_t step_ = 0;
    Progress progress_;
};
