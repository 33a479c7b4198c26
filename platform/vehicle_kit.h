#pragma once
// The vehicle kit: wheel-raycast driving physics for the buses and the chase camera that follows
// the driven one.
//
// The controller drives from its `input` alone (throttle above 0 the accelerator, below 0 the
// brake, which held on at rest for a moment engages reverse and backs up; steer; hand brake
// locking the rear wheels; stop, brakes held without ever reversing). Whatever drives it is its `input_source`,
// which the controller asks first thing in each of its physics steps: the input always belongs to
// the step that uses it, whatever order the vehicle's behaviours were added in. Its other
// operations, bound by
// name to on-screen buttons:
//   "GearUp" / "GearDown"                     one gear up or down; the automatic waits a moment
//   "ShiftGear"                               the drive/reverse lever: in R the accelerator backs
//                                             up and the brake brakes; D is the automatic again
//   "ResetVehicle"                            stands the vehicle upright where it is (in D)
//   "SwitchPoliceLight"                       toggles `police_light_on` and shows or hides `police_lamps`
//   "SwitchCamera"                            chase -> cockpit -> top view
//   "ExitVehicle"                             the driver steps out beside the door as `rider`
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/physics.h"
#include "platform/services.h"

class ChaseCamera;

// One wheel of a vehicle: a child object with a wheel visual. Its placement when the controller
// starts is where the wheel sits with the suspension at its rest length.
struct VehicleWheel {
    Ref<> object;
    bool steers = false;
    bool driven = false;
    bool has_handbrake = false;
};

// What makes one vehicle feel different from another.
struct VehicleTuning {
    float top_speed_kmh = 90.0f;
    float reverse_top_speed_kmh = 18.0f;
    float drive_force_n = 30000.0f;          // at the wheels in first gear, full throttle
    std::vector<float> gear_ratios{3.2f, 2.0f, 1.4f, 1.0f};  // first to top; forces scale with them
    float brake_force_n = 80000.0f;          // all wheels together, full pedal
    float handbrake_force_n = 45000.0f;      // the rear wheels together
    float grip = 1.0f;                       // tyre friction coefficient
    float handbrake_grip_factor = 0.45f;     // sideways grip left to a locked wheel
    float max_steer_deg = 34.0f;             // the full lock, used at parking speeds
    // The lock narrows with speed so that a full lock never asks the tyres for more than this
    // sideways pull (in g): at 50 km/h a full key press is a firm bend, not a spin.
    float cornering_g = 0.45f;
    float steer_rate_deg_per_s = 110.0f;     // turning in; the wheel returns to the middle faster
    float wheel_radius_m = 0.55f;
    float suspension_rest_m = 0.3f;
    float suspension_frequency_hz = 1.5f;    // bounce frequency of one corner's sprung mass
    float suspension_damping_ratio = 0.5f;
    float anti_roll_n_per_m = 120000.0f;
    float drag_n_per_mps2 = 3.5f;            // air drag force per (m/s)^2
    float rolling_resistance = 0.015f;       // fraction of the wheel load
    // Drag of the engine while rolling with no pedal held, as a deceleration in g: a bus let go
    // at 50 km/h comes to rest within a hundred metres or so.
    float engine_brake_g = 0.09f;
    // The body leans on its springs: degrees of nose-down pitch per m/s^2 of braking, of roll to
    // the outside per m/s^2 of cornering, both never more than `lean_most_deg`.
    float pitch_deg_per_mps2 = 0.25f;
    float roll_deg_per_mps2 = 0.5f;
    float lean_most_deg = 3.0f;
};

// Drives the rigid body of its object from four (or any number of) wheel rays: suspension springs,
// engine force through an automatic gearbox, brakes and reverse, speed-sensitive steering, hand
// brake and per-wheel sideways grip. The driven vehicle is the target of the scene's chase camera,
// or every shown vehicle when no chase camera has a target; only it takes the operations.
class VehicleController final : public Behaviour {
public:
    static constexpr const char* kKindName = "VehicleController";
    static void describe(Kind<VehicleController>& kind);
    void on_start() override;
    void on_frame() override;
    void on_physics_step() override;

    void GearUp();
    void GearDown();
    void ShiftGear();
    void ResetVehicle();
    void SwitchPoliceLight();
    void SwitchCamera();
    void ExitVehicle();
    // Puts the vehicle at `position` upright, turned to `heading_deg`, standing: no motion, wheels
    // straight, in first gear.
    void put_at(Vec3 position, float heading_deg);

    VehicleTuning tuning;
    std::vector<VehicleWheel> wheels;
    Ref<> rider_seat;             // where the driver sits: the cockpit view looks from here
    Ref<> bodywork;               // the body's look, leaned by braking and cornering; the wheels stay out
    Ref<> rider;                  // the walking driver; while it is shown the bus takes no input
    Vec3 rider_exit_local{-2.0f, 0.0f, 3.5f};  // beside the door, in the bus's own frame
    DriveInput input;             // what drives it, read at each physics step
    // Asked for `input` at the start of each physics step; without one, `input` stays as written.
    std::function<DriveInput(const VehicleController&)> input_source;
    bool police_light_on = false;
    // Shown while the police light is on: the lamps themselves. Whatever blinks them must sit
    // outside this object, since a hidden object's timed sequences end.
    Ref<> police_lamps;

    bool is_driven() const;
    bool is_driver_out() const;
    float forward_speed_mps() const { return forward_speed_mps_; }
    float speed_kmh() const { return mps_to_kmh(forward_speed_mps_); }
    // The drive/reverse lever is in R.
    bool is_lever_in_reverse() const { return lever_reverse_; }
    // 1..gear count in drive, -1 in reverse.
    int gear() const { return reversing_ ? -1 : gear_ + 1; }
    // The steering lock allowed at the present speed, in degrees.
    float steer_limit_deg() const;
    float steer_deg() const { return steer_deg_; }
    // How far the body leans now: x the pitch (nose down positive), z the roll, in degrees.
    Vec3 lean_deg() const { return lean_deg_; }
    int grounded_wheels() const;

private:
    struct WheelState {
        VehicleWheel config;
        Vec3 rest_local{0.0f};   // wheel centre at rest length, in the body's frame
        bool grounded = false;
        float compression_m = 0.0f;
        float spin_deg = 0.0f;
    };
    struct Pedals {
        float drive = 0.0f;   // share of the drive force, signed along the body's forward axis
        float brake = 0.0f;   // 0..1
        bool engine_braking = false;  // rolling with no pedal held
        bool handbrake = false;
        bool standing_hold = false;  // standing with no pedal held
    };
    // This step's forces for each wheel of its kind.
    struct TyreShare {
        float drive_n = 0.0f;
        float brake_n = 0.0f;
        float handbrake_n = 0.0f;
        float engine_brake_n = 0.0f;  // at each driven wheel
    };

    Pedals update_gearbox(const DriveInput& input, float dt_s);
    void shift_automatically(float dt_s);
    float gear_top_speed_mps(int gear_index) const;
    float cornering_drive_share() const;
    float measure_wheelbase() const;
    void update_steering(float steer_input, float dt_s);
    std::vector<float> suspension_loads(RigidBody& body, float dt_s, std::vector<RaycastHit>& contacts);
    void apply_wheel_forces(RigidBody& body, const Pedals& pedals, float dt_s);
    void apply_tyre(RigidBody& body, WheelState& state, const RaycastHit& contact, float load_n,
                    const TyreShare& share, float dt_s);
    void hold_in_place(RigidBody& body, bool standing);
    void place_wheel_visuals();
    void update_lean(float dt_s);
    void show_police_lamps();
    ChaseCamera* chase_camera() const;

    RigidBody* body_ = nullptr;
    std::vector<WheelState> states_;
    int gear_ = 0;             // index into the gear ratios while in drive
    bool reversing_ = false;
    bool lever_reverse_ = false;  // the lever in R (ShiftGear), until shifted back or reset
    float manual_hold_s_ = 0.0f;
    float direction_hold_s_ = 0.0f;  // standing with the pedal for the other way held, so far
    float steer_deg_ = 0.0f;
    float wheelbase_m_ = 1.0f;  // front to rear axle, from the wheels' places at the start
    Vec3 last_velocity_{0.0f};
    Vec3 lean_deg_{0.0f};
    float forward_speed_mps_ = 0.0f;
    bool holding_ = false;
    Vec3 hold_at_{0.0f};
    mutable Ref<ChaseCamera> camera_;
    mutable uint64_t camera_search_frame_ = ~0ull;  // a missing camera is looked for once a frame
};

// Follows `target` smoothly (after every per-frame step), from behind and above, from the driver's
// seat or from overhead; does nothing while the slot is empty. Follows the target's walking driver
// instead while the driver is out: from behind or from above, the view swinging round behind the
// walker only while they walk away from it (so walking towards the camera never spins it), and
// never from inside a wall. A CameraShake on the camera is added to the view by the renderer.
class ChaseCamera final : public Behaviour {
public:
    enum class View { chase, cockpit, top };
    enum class WalkView { behind, above };
    static constexpr const char* kKindName = "ChaseCamera";
    static void describe(Kind<ChaseCamera>& kind);
    void on_start() override;
    void on_after_frame() override;
    // Cycles the driving views, or the walking views while the driver is out.
    void SwitchView();
    View view() const { return view_; }
    WalkView walk_view() const { return walk_view_; }

    Ref<> target;
    float distance_m = 14.0f;
    float height_m = 5.5f;
    // The top view looks down steeply from above and behind, centred ahead of the vehicle, so the
    // road coming up shows as on a map.
    float top_height_m = 45.0f;
    float top_back_m = 4.0f;
    float top_ahead_m = 8.0f;
    float walk_distance_m = 6.0f;
    float walk_height_m = 2.5f;
    float walk_above_height_m = 14.0f;
    float walk_above_back_m = 6.0f;
    float walk_swing_rate = 1.5f;  // how quickly the walking view swings behind the walker, per second
    float follow_rate = 7.0f;  // how quickly the camera closes on its wanted placement, per second
    std::string bus_number_key;  // a store key whose whole number the camera logs at its start

private:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void fetch_target();
    bool is_walking() const;
    Pose wanted_pose(const SceneObject& followed) const;
    Vec3 walking_eye(const SceneObject& walker) const;
    float roomiest_walk_yaw_deg(const SceneObject& walker) const;
    void swing_behind(const SceneObject& walker, float dt_s);
    Vec3 clear_of_walls(const SceneObject& walker, Vec3 eye) const;
    Pose follow_walker(const SceneObject& walker, bool cut);
    void follow_vehicle(const SceneObject& followed, bool cut);

    View view_ = View::chase;
    WalkView walk_view_ = WalkView::behind;
    float walk_yaw_deg_ = 0.0f;  // the walking view looks this way across the ground
    Vec3 walker_was_at_{0.0f};
    Ref<VehicleController> controller_;
    Ref<RigidBody> body_;
    ObjectId followed_;        // the object the camera last settled on; a new one is cut to
    Vec3 followed_was_at_{0.0f};
    Pose pose_;                // the smoothed pose
};
