#include "platform/vehicle_kit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

BUSDRIVE_REGISTER_BEHAVIOUR(VehicleController);

namespace {
constexpr float kAtRest_mps = 0.5f;         // below this a vehicle counts as standing
constexpr float kLimiterBand = 0.08f;       // drive force fades over the last 8% below a gear's top speed
constexpr float kUpshiftAt = 0.92f;         // of the present gear's top speed
constexpr float kDownshiftAt = 0.6f;        // of the next lower gear's top speed
constexpr float kManualHold_s = 2.0f;       // the automatic leaves a hand-picked gear alone this long
constexpr float kSlipAcross_mps = 0.4f;     // sideways slide at which a tyre gives its full grip
constexpr float kSlipAlong_mps = 0.3f;      // the same for brakes and rolling resistance
constexpr float kTyreForceLift = 0.5f;      // tyre forces act this share of the way up to the centre of mass
constexpr float kPedalDeadZone = 0.05f;
constexpr float kDirectionChangeHold_s = 0.4f;  // standing with the pedal held this long: the other way
constexpr float kResetLift_m = 0.6f;
constexpr float kHoldFrequency_hz = 1.0f;   // the spring that ties a standing vehicle to its spot
constexpr float kHoldDampingRatio = 0.7f;
constexpr float kHoldSlack_m = 0.5f;        // moved further than this (placed elsewhere): tied anew
constexpr float kGravity_mps2 = 9.81f;
constexpr float kLeanRate = 5.0f;           // how quickly the body settles into its lean, per second
constexpr float kSelfCentring = 1.6f;       // the wheel returns to the middle this much faster than it turns in
// Steering at the lock the speed allows, the engine gives only this share of its drive: a driver
// holding the accelerator through a bend does not speed up out of it and run wide. The cut comes
// in while the lock narrows over its first tenth, so manoeuvring at full lock keeps its drive.
constexpr float kDriveLeftAtFullLock = 0.15f;
constexpr float kNarrowingBand = 0.1f;

// Full force well below `top_mps`, fading to none at it.
float speed_limiter(float speed_mps, float top_mps) {
    if (top_mps <= 0.0f) return 0.0f;
    return std::clamp((top_mps - speed_mps) / (kLimiterBand * top_mps), 0.0f, 1.0f);
}

// A force that grows with the slide up to `full_n` and then stays there: grip without the
// jitter a hard stick-or-slip switch gives.
float slide_resistance(float slide_mps, float slip_mps, float full_n) {
    return -full_n * std::clamp(slide_mps / slip_mps, -1.0f, 1.0f);
}
}  // namespace

void VehicleController::describe(Kind<VehicleController>& kind) {
    kind.wants(Callback::scene_start | Callback::frame | Callback::physics_step);
    kind.op("GearUp", &VehicleController::GearUp);
    kind.op("GearDown", &VehicleController::GearDown);
    kind.op("ShiftGear", &VehicleController::ShiftGear);
    kind.op("ResetVehicle", &VehicleController::ResetVehicle);
    kind.op("SwitchPoliceLight", &VehicleController::SwitchPoliceLight);
    kind.op("SwitchCamera", &VehicleController::SwitchCamera);
    kind.op("ExitVehicle", &VehicleController::ExitVehicle);
    kind.field("tuning", &VehicleController::tuning);
    kind.field("wheels", &VehicleController::wheels);
    kind.field("rider_seat", &VehicleController::rider_seat);
    kind.field("bodywork", &VehicleController::bodywork).may_be_unset();  // a vehicle whose body never leans
    kind.field("rider", &VehicleController::rider).may_be_unset();  // a bus without a walking driver
    kind.field("rider_exit_local", &VehicleController::rider_exit_local);
    kind.field("input", &VehicleController::input);
    kind.field("police_light_on", &VehicleController::police_light_on);
    kind.field("police_lamps", &VehicleController::police_lamps).may_be_unset();  // a vehicle without a light bar
}

void VehicleController::on_start() {
    const std::string& name = object().name();
    body_ = object().get<RigidBody>();
    show_police_lamps();
    if (!body_) log_error("VehicleController on \"" + name + "\": no rigid body on the object; it will not drive");
    if (tuning.gear_ratios.empty()) {
        log_error("VehicleController on \"" + name + "\": no gear ratios; one direct gear used");
        tuning.gear_ratios = {1.0f};
    }
    states_.clear();
    for (const VehicleWheel& wheel : wheels) {
        WheelState state;
        state.config = wheel;
        if (SceneObject* wheel_object = wheel.object.object()) {
            state.rest_local = object().inverse_transform_point(wheel_object->position());
            states_.push_back(state);
        } else {
            log_error("VehicleController on \"" + name + "\": a wheel slot is empty; that wheel is left out");
        }
    }
    gear_ = 0;
    wheelbase_m_ = measure_wheelbase();
}

float VehicleController::measure_wheelbase() const {
    if (states_.empty()) return 1.0f;
    const auto [rear, front] = std::minmax_element(states_.begin(), states_.end(), [](const WheelState& a, const WheelState& b) {
        return a.rest_local.z < b.rest_local.z;
    });
    return std::max(front->rest_local.z - rear->rest_local.z, 1.0f);
}

ChaseCamera* VehicleController::chase_camera() const {
    const uint64_t frame = engine().time().frame;
    if (!camera_ && camera_search_frame_ != frame) {
        camera_search_frame_ = frame;
        camera_ = Ref<ChaseCamera>(engine().find_first_quiet<ChaseCamera>());
    }
    return camera_.get();
}

bool VehicleController::is_driven() const {
    if (!is_active()) return false;
    ChaseCamera* camera = chase_camera();
    if (camera && camera->target) return camera->target.object() == &object();
    return true;
}

bool VehicleController::is_driver_out() const {
    const SceneObject* walker = rider.object();
    return walker && walker->is_shown();
}

int VehicleController::grounded_wheels() const {
    return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const WheelState& s) { return s.grounded; }));
}

// The lock at which the bend's sideways pull, speed squared over the turning radius
// (wheelbase / tan(lock)), reaches `cornering_g`; never more than the full lock.
float VehicleController::steer_limit_deg() const {
    const float speed_sq = forward_speed_mps_ * forward_speed_mps_;
    if (speed_sq < 1e-4f) return tuning.max_steer_deg;
    const float lock_deg = glm::degrees(std::atan(wheelbase_m_ * tuning.cornering_g * kGravity_mps2 / speed_sq));
    return std::min(tuning.max_steer_deg, lock_deg);
}

// The drive fades as the wheel nears the lock the speed allows, gently at first.
float VehicleController::cornering_drive_share() const {
    const float limit_deg = steer_limit_deg();
    const float narrowed = std::clamp((tuning.max_steer_deg - limit_deg) / (kNarrowingBand * tuning.max_steer_deg), 0.0f, 1.0f);
    const float used = std::clamp(std::abs(steer_deg_) / std::max(limit_deg, 1e-3f), 0.0f, 1.0f);
    return 1.0f - (1.0f - kDriveLeftAtFullLock) * narrowed * used * used;
}

float VehicleController::gear_top_speed_mps(int gear_index) const {
    const auto& ratios = tuning.gear_ratios;
    return kmh_to_mps(tuning.top_speed_kmh) * ratios.back() / ratios[gear_index];
}

void VehicleController::shift_automatically(float dt_s) {
    if (manual_hold_s_ > 0.0f) {
        manual_hold_s_ -= dt_s;
        return;
    }
    const int top_gear = static_cast<int>(tuning.gear_ratios.size()) - 1;
    if (gear_ < top_gear && forward_speed_mps_ > kUpshiftAt * gear_top_speed_mps(gear_)) ++gear_;
    else if (gear_ > 0 && forward_speed_mps_ < kDownshiftAt * gear_top_speed_mps(gear_ - 1)) --gear_;
}

// Throttle above 0 is the accelerator, below 0 the brake. Holding the brake at a standstill
// engages reverse, where the brake pedal backs the vehicle up and the accelerator brakes it.
VehicleController::Pedals VehicleController::update_gearbox(const DriveInput& input, float dt_s) {
    const float speed = forward_speed_mps_;
    const bool standing = std::abs(speed) < kAtRest_mps;
    Pedals pedals;
    if (input.stop) {
        pedals.brake = 1.0f;
        pedals.standing_hold = standing;
        return pedals;
    }
    const float accel = std::max(input.throttle, 0.0f);
    const float brake = std::max(-input.throttle, 0.0f);
    // The lever decides on its own; otherwise the pedal against the way of travel, held on at rest
    // for a moment, changes direction, so braking to a stop in a box does not back out of it.
    const bool other_way = !lever_reverse_ && standing && (reversing_ ? accel : brake) > kPedalDeadZone;
    direction_hold_s_ = other_way ? direction_hold_s_ + dt_s : 0.0f;
    if (direction_hold_s_ >= kDirectionChangeHold_s) {
        reversing_ = !reversing_;
        gear_ = 0;
        direction_hold_s_ = 0.0f;
    }
    pedals.handbrake = input.handbrake;
    if (lever_reverse_) {  // the gear lever in R: the accelerator backs up, the brake brakes
        reversing_ = true;
        pedals.drive = -accel * speed_limiter(-speed, kmh_to_mps(tuning.reverse_top_speed_kmh));
        pedals.brake = brake;
    } else if (reversing_) {
        pedals.drive = -brake * speed_limiter(-speed, kmh_to_mps(tuning.reverse_top_speed_kmh));
        pedals.brake = accel;
    } else {
        shift_automatically(dt_s);
        const float ratio_share = tuning.gear_ratios[gear_] / tuning.gear_ratios.front();
        pedals.drive = accel * ratio_share * speed_limiter(speed, gear_top_speed_mps(gear_)) * cornering_drive_share();
        pedals.brake = brake;
    }
    // A standing vehicle with no pedal held keeps its brakes on, so it never creeps; a rolling
    // one is slowed by its engine.
    const bool no_pedal = std::abs(input.throttle) < kPedalDeadZone;
    pedals.standing_hold = standing && no_pedal;
    pedals.engine_braking = !standing && no_pedal;
    if (pedals.standing_hold) pedals.brake = 1.0f;
    return pedals;
}

void VehicleController::update_steering(float steer_input, float dt_s) {
    const float wanted_deg = std::clamp(steer_input, -1.0f, 1.0f) * steer_limit_deg();
    const bool centring = std::abs(wanted_deg) < std::abs(steer_deg_) || wanted_deg * steer_deg_ < 0.0f;
    const float step_deg = tuning.steer_rate_deg_per_s * (centring ? kSelfCentring : 1.0f) * dt_s;
    steer_deg_ += std::clamp(wanted_deg - steer_deg_, -step_deg, step_deg);
}

// Runs before the solver, so the forces act in this very step.
void VehicleController::on_physics_step() {
    if (input_source) input = input_source(*this);
    if (!body_) return;
    forward_speed_mps_ = glm::dot(body_->velocity(), object().forward());
    const float dt_s = Time::kPhysicsStep;
    update_lean(dt_s);
    if (body_->is_kinematic()) return;  // frozen: the bus stays exactly where it was put
    update_steering(input.steer, dt_s);
    const Pedals pedals = update_gearbox(input, dt_s);
    apply_wheel_forces(*body_, pedals, dt_s);
    hold_in_place(*body_, pedals.standing_hold);
    const Vec3 velocity = body_->velocity();
    body_->add_force(-velocity * glm::length(velocity) * tuning.drag_n_per_mps2);
}

// The tyres' grip grows with the slide, so on a slope a braked vehicle would still creep a few
// centimetres a second; a standing one is instead tied to the spot where it stopped by a stiff,
// damped spring across the ground, no stronger than its tyres could hold.
void VehicleController::hold_in_place(RigidBody& body, bool standing) {
    if (!standing || grounded_wheels() == 0) {
        holding_ = false;
        return;
    }
    const Vec3 at = object().position();
    if (!holding_ || distance(at, hold_at_) > kHoldSlack_m) {
        holding_ = true;
        hold_at_ = at;
    }
    const float omega = kTau * kHoldFrequency_hz;
    const Vec3 offset(at.x - hold_at_.x, 0.0f, at.z - hold_at_.z);
    const Vec3 velocity(body.velocity().x, 0.0f, body.velocity().z);
    Vec3 force = -body.mass_kg * omega * (omega * offset + 2.0f * kHoldDampingRatio * velocity);
    const float limit_n = tuning.grip * body.mass_kg * kGravity_mps2;
    if (glm::length(force) > limit_n) force *= limit_n / glm::length(force);
    body.add_force(force);
}

// Casts every wheel's ray and pushes the body up at each grounded wheel with its spring and
// damper, the anti-roll bars moving load from the lighter to the more compressed side of an axle.
// Returns each wheel's load in newtons (0 in the air).
std::vector<float> VehicleController::suspension_loads(RigidBody& body, float dt_s,
                                                       std::vector<RaycastHit>& contacts) {
    const SceneObject& self = object();
    const float corner_mass_kg = body.mass_kg / static_cast<float>(std::max<size_t>(states_.size(), 1));
    const float omega = kTau * tuning.suspension_frequency_hz;
    const float spring_n_per_m = corner_mass_kg * omega * omega;
    const float damper_n_s_per_m = 2.0f * tuning.suspension_damping_ratio * corner_mass_kg * omega;
    const float reach_m = tuning.suspension_rest_m + tuning.wheel_radius_m;
    std::vector<float> loads(states_.size(), 0.0f);
    contacts.assign(states_.size(), RaycastHit{});
    for (size_t i = 0; i < states_.size(); ++i) {
        WheelState& state = states_[i];
        const Vec3 anchor = self.transform_point(state.rest_local + kUp * tuning.suspension_rest_m);
        const auto hit = engine().physics().raycast(anchor, -self.up(), reach_m, &body);
        if (!hit) {
            state.grounded = false;
            state.compression_m = 0.0f;
            continue;
        }
        const float compression_m = std::clamp(reach_m - hit->distance, 0.0f, tuning.suspension_rest_m);
        const float rate_mps = state.grounded ? (compression_m - state.compression_m) / dt_s : 0.0f;
        loads[i] = std::max(0.0f, spring_n_per_m * compression_m + damper_n_s_per_m * rate_mps);
        state.grounded = true;
        state.compression_m = compression_m;
        contacts[i] = *hit;
    }
    for (size_t left = 0; left + 1 < states_.size(); left += 2) {
        const size_t right = left + 1;
        if (!states_[left].grounded || !states_[right].grounded) continue;
        const float shift_n = tuning.anti_roll_n_per_m * (states_[left].compression_m - states_[right].compression_m);
        loads[left] = std::max(0.0f, loads[left] + shift_n);
        loads[right] = std::max(0.0f, loads[right] - shift_n);
    }
    return loads;
}

void VehicleController::apply_wheel_forces(RigidBody& body, const Pedals& pedals, float dt_s) {
    std::vector<RaycastHit> contacts;
    const std::vector<float> loads = suspension_loads(body, dt_s, contacts);
    const auto count_of = [&](auto wanted) {
        return std::max<size_t>(1, std::count_if(states_.begin(), states_.end(), wanted));
    };
    const size_t driven = count_of([](const WheelState& s) { return s.config.driven; });
    const size_t handbraked = count_of([](const WheelState& s) { return s.config.has_handbrake; });
    const size_t wheel_count = std::max<size_t>(states_.size(), 1);
    TyreShare share;
    share.drive_n = pedals.drive * tuning.drive_force_n / static_cast<float>(driven);
    share.brake_n = pedals.brake * tuning.brake_force_n / static_cast<float>(wheel_count);
    share.handbrake_n = pedals.handbrake ? tuning.handbrake_force_n / static_cast<float>(handbraked) : 0.0f;
    if (pedals.engine_braking) share.engine_brake_n = tuning.engine_brake_g * body.mass_kg * kGravity_mps2 / static_cast<float>(driven);
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].grounded) apply_tyre(body, states_[i], contacts[i], loads[i], share, dt_s);
    }
}

// One tyre on the ground: its load along the ground's normal, then drive, brakes and sideways
// grip in the ground's plane, together never more than the grip the load allows.
void VehicleController::apply_tyre(RigidBody& body, WheelState& state, const RaycastHit& contact, float load_n,
                                   const TyreShare& share, float dt_s) {
    const SceneObject& self = object();
    const Vec3 normal = contact.normal;
    body.add_force_at(normal * load_n, contact.point);

    const float steer_deg = state.config.steers ? steer_deg_ : 0.0f;
    const Vec3 heading = glm::angleAxis(glm::radians(steer_deg), self.up()) * self.forward();
    const Vec3 along_dir = normalised(heading - normal * glm::dot(heading, normal));
    const Vec3 across_dir = glm::cross(normal, along_dir);
    const Vec3 centre_of_mass = self.transform_point(body.centre_of_mass);
    const Vec3 point_velocity = body.velocity() + glm::cross(body.angular_velocity(), contact.point - centre_of_mass);
    const float along_mps = glm::dot(point_velocity, along_dir);
    const float across_mps = glm::dot(point_velocity, across_dir);

    const bool locked = share.handbrake_n > 0.0f && state.config.has_handbrake;
    const float grip_n = tuning.grip * load_n;
    const float braking_n = share.brake_n + (locked ? share.handbrake_n : 0.0f) + tuning.rolling_resistance * load_n +
                            (state.config.driven ? share.engine_brake_n : 0.0f);
    float along_n = (state.config.driven ? share.drive_n : 0.0f) + slide_resistance(along_mps, kSlipAlong_mps, braking_n);
    float across_n = slide_resistance(across_mps, kSlipAcross_mps, grip_n * (locked ? tuning.handbrake_grip_factor : 1.0f));
    const float total_n = std::hypot(along_n, across_n);
    if (total_n > grip_n && total_n > 0.0f) {
        along_n *= grip_n / total_n;
        across_n *= grip_n / total_n;
    }
    const Vec3 lifted = contact.point + normal * (glm::dot(centre_of_mass - contact.point, normal) * kTyreForceLift);
    body.add_force_at(along_dir * along_n + across_dir * across_n, lifted);
    if (!locked) state.spin_deg = std::fmod(state.spin_deg + glm::degrees(along_mps / tuning.wheel_radius_m * dt_s), 360.0f);
}

// The lean follows this step's acceleration in the body's frame, smoothed as springs would.
void VehicleController::update_lean(float dt_s) {
    const Vec3 velocity = body_->is_kinematic() ? Vec3(0.0f) : body_->velocity();
    const Vec3 accel = (velocity - last_velocity_) / dt_s;
    last_velocity_ = velocity;
    const float most = tuning.lean_most_deg;
    const Vec3 wanted(std::clamp(-glm::dot(accel, object().forward()) * tuning.pitch_deg_per_mps2, -most, most), 0.0f,
                      std::clamp(glm::dot(accel, object().right()) * tuning.roll_deg_per_mps2, -most, most));
    lean_deg_ += (wanted - lean_deg_) * (1.0f - std::exp(-kLeanRate * dt_s));
}

void VehicleController::on_frame() {
    if (is_driven()) engine().services().on_foot = is_driver_out();
    place_wheel_visuals();
    if (SceneObject* shown = bodywork.object()) shown->set_local_euler_deg(lean_deg_);
}

void VehicleController::place_wheel_visuals() {
    SceneObject& self = object();
    for (const WheelState& state : states_) {
        SceneObject* wheel = state.config.object.object();
        if (!wheel) continue;
        wheel->set_position(self.transform_point(state.rest_local + kUp * state.compression_m));
        const float steer_deg = state.config.steers ? steer_deg_ : 0.0f;
        wheel->set_rotation(self.rotation() * quat_from_euler_deg({state.spin_deg, steer_deg, 0.0f}));
    }
}

void VehicleController::GearUp() {
    if (!is_driven()) return;
    if (reversing_) {
        if (std::abs(forward_speed_mps_) < kAtRest_mps) reversing_ = false;
    } else {
        gear_ = std::min(gear_ + 1, static_cast<int>(tuning.gear_ratios.size()) - 1);
    }
    manual_hold_s_ = kManualHold_s;
}

// The drive/reverse lever: R holds reverse whatever the pedals do, D hands back to the automatic.
// It shifts away from the gear engaged, so reverse the brake put in goes to D, as the face says.
void VehicleController::ShiftGear() {
    if (!is_driven()) return;
    lever_reverse_ = !reversing_;
    reversing_ = lever_reverse_;
    gear_ = 0;
}

void VehicleController::GearDown() {
    if (!is_driven() || reversing_) return;
    if (gear_ > 0) --gear_;
    else if (std::abs(forward_speed_mps_) < kAtRest_mps) reversing_ = true;
    manual_hold_s_ = kManualHold_s;
}

// Stands the vehicle upright a little above where it is, keeping its heading, at rest.
void VehicleController::ResetVehicle() {
    if (!is_driven()) return;
    put_at(object().position() + kUp * kResetLift_m, heading_deg(object().forward()));
}

void VehicleController::put_at(Vec3 position, float heading_deg) {
    SceneObject& self = object();
    self.set_rotation(quat_from_euler_deg({0.0f, heading_deg, 0.0f}));
    self.set_position(position);
    if (body_) {
        body_->set_velocity(Vec3(0.0f));
        body_->set_angular_velocity(Vec3(0.0f));
    }
    last_velocity_ = Vec3(0.0f);
    lean_deg_ = Vec3(0.0f);
    steer_deg_ = 0.0f;
    gear_ = 0;
    reversing_ = false;
    lever_reverse_ = false;
    direction_hold_s_ = 0.0f;
    holding_ = false;
}

void VehicleController::SwitchPoliceLight() {
    if (!is_driven()) return;
    police_light_on = !police_light_on;
    show_police_lamps();
}

void VehicleController::show_police_lamps() {
    if (SceneObject* lamps = police_lamps.object()) lamps->set_shown(police_light_on);
}

void VehicleController::SwitchCamera() {
    if (!is_driven()) return;
    if (ChaseCamera* camera = chase_camera()) camera->SwitchView();
}

void VehicleController::ExitVehicle() {
    if (!is_driven() || is_driver_out()) return;
    SceneObject* walker = rider.object();
    if (!walker) {
        log_error("VehicleController on \"" + object().name() + "\": ExitVehicle with no rider; skipped");
        return;
    }
    const Vec3 forward = object().forward();
    walker->set_position(object().transform_point(rider_exit_local));
    walker->set_rotation(quat_from_euler_deg({0.0f, heading_deg(forward), 0.0f}));
    walker->show();
}
