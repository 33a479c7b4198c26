#include "platform/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(Autopilot);

namespace {
constexpr float kStanding_mps = 0.3f;
constexpr float kSharpTurn_deg = 35.0f;
constexpr float kNoBrakeBelow_mps = 1.0f;  // braking any slower would engage reverse
}  // namespace

void Autopilot::describe(Kind<Autopilot>& kind) {
    kind.wants(Callback::frame);
    kind.field("braking_mps2", &Autopilot::braking_mps2);
    kind.field("corner_speed_kmh", &Autopilot::corner_speed_kmh);
    kind.field("speed_gain", &Autopilot::speed_gain);
    kind.field("follow_gap_m", &Autopilot::follow_gap_m);
    kind.field("follow_braking_mps2", &Autopilot::follow_braking_mps2);
    kind.field("look_ahead_m", &Autopilot::look_ahead_m);
}

bool Autopilot::is_stop(const RouteStep& step) const {
    return step.stop_s > 0.0f || step_ + 1 == route_.get()->steps.size() || (step.hold_while && step.hold_while());
}

Vec3 Autopilot::world_point(const RouteStep& step) const {
    if (const SceneObject* moving = step.frame.get()) return moving->transform_point(step.point);
    return route_.get()->object().transform_point(step.point);
}

bool Autopilot::is_route_done() const {
    const AutopilotRoute* found = route_.get();
    return found && step_ >= found->steps.size();
}

// The first route in the scene; a different route (a new level, a rebuilt one) is taken over
// afresh.
AutopilotRoute* Autopilot::route() {
    if (!route_) route_ = Ref<AutopilotRoute>(engine().find_first_quiet<AutopilotRoute>());
    AutopilotRoute* found = route_.get();
    const ObjectId id = found ? found->object().id() : ObjectId{};
    if (!(id == route_object_)) {
        route_object_ = id;
        has_driven_ = false;
    }
    return found;
}

bool Autopilot::is_button_shown(const RouteStep& step) const {
    return !step.press.empty() && engine().find_by_name_quiet(step.press) != nullptr;
}

// A step the game says is done is skipped; one it says is not is where the autopilot goes on. A
// step without that word is skipped when it lies more than a few metres behind the bus along the
// road (closer, driving to it costs nothing: it counts as reached from there). So a bus driven by
// hand past the bends and the coins, or stopped half way through a police stop, carries on from
// its own place and the mission's own step. A route that cannot say how far along a point is
// goes on from the step it was at.
size_t Autopilot::pending_step(const AutopilotRoute& found) const {
    constexpr float kBehindBy_m = 3.0f;
    const float bus_along_m = found.along_m ? found.along_m(object().position()) : 0.0f;
    const size_t first = found.along_m || !has_driven_ ? 0 : std::min(step_, found.steps.size());
    for (size_t i = first; i < found.steps.size(); ++i) {
        const RouteStep& step = found.steps[i];
        if (step.is_done) {
            if (step.is_done()) continue;
            return i;
        }
        if (!found.along_m || found.along_m(world_point(step)) >= bus_along_m - kBehindBy_m) return i;
    }
    return found.steps.size();
}

// A frame it did not drive in before this one (switched off, the bus not driven, a new route)
// means taking over from wherever the bus and the missions are now.
void Autopilot::take_over_after_a_gap(const AutopilotRoute& found) {
    const uint64_t frame = engine().time().frame;
    if (!has_driven_ || frame != last_frame_ + 1) {
        step_ = pending_step(found);
        progress_ = {};
        backing_to_.reset();
        backed_up_for_.reset();
        stuck_s_ = unstick_left_s_ = 0.0f;
        way_round_.reset();
        stuck_here_ = 0;
    }
    has_driven_ = true;
    last_frame_ = frame;
}

// Runs in the per-frame step; the controller gets the input in the next frame's physics steps.
void Autopilot::on_frame() {
    if (!engine().services().autopilot_on) return;
    VehicleController* controller = object().get<VehicleController>();
    if (!controller || !controller->is_driven()) return;
    if (controller->is_lever_in_reverse()) controller->ShiftGear();  // the route is driven in D
    input_ = hold(*controller);  // unless the route says otherwise
    AutopilotRoute* found = route();
    if (!found) return;
    take_over_after_a_gap(*found);
    if (!backing_to_) plan_backing_up(*found);
    if (backs_up(*found, *controller)) return;
    if (step_ >= found->steps.size()) return;
    const RouteStep& step = found->steps[step_];
    const Vec3 point = world_point(step);
    const Vec3 local = object().inverse_transform_point(point);
    const float distance_m = glm::length(Vec2(local.x, local.z));
    const bool standing = std::abs(controller->forward_speed_mps()) < kStanding_mps;
    const bool behind = local.z < 0.0f;
    // Its button already up with the point behind: the bus came here another way (by hand), and
    // the game counts it in place, so it stops where it is rather than turn back.
    const bool in_place = is_stop(step) && is_button_shown(step);
    if (!is_stop(step) || progress_.reached) press_if_shown(step);
    if (step_is_done(step, {distance_m, behind, standing, in_place})) {
        ++step_;
        progress_ = {};
        return;
    }
    if (!progress_.reached && !(in_place && behind)) {
        if (!drives_round(*controller)) steer_and_pace(*controller, step, point);
        unstick(*controller);
        resets_when_circling();
    }
}

// Pressing on against something that is not traffic (a wall, a post, a building's corner) gets
// the bus nowhere: after a moment of that it backs off a few metres, swinging its nose to the
// side it will pass on (the way it wants to turn, or the clearer side when its point lies
// straight past the obstacle), then drives to a point beside the obstacle before going on.
// Stuck again at the same place it tries the other side, and the third time there it presses
// the route's reset button when there is one, as a player would.
void Autopilot::unstick(const VehicleController& controller) {
    constexpr float kStuckAfter_s = 1.5f, kBackFor_s = 2.5f, kBackingSpeed_mps = 2.0f, kStraight = 0.25f;
    const float dt = engine().time().dt;
    if (unstick_left_s_ <= 0.0f) {
        // A vehicle standing nose to nose with the bus waits for it as it waits for the vehicle:
        // that is as stuck as pressing on against a wall.
        const bool pressing = (input_.throttle > 0.5f || head_on_ahead_) &&
                              std::abs(controller.forward_speed_mps()) < kStanding_mps;
        stuck_s_ = pressing ? stuck_s_ + dt : 0.0f;
        if (stuck_s_ < kStuckAfter_s) return;
        stuck_s_ = 0.0f;
        if (resets_when_stuck_again()) return;
        float side = input_.steer > 0.0f ? 1.0f : -1.0f;
        if (std::abs(input_.steer) < kStraight) side = clear_offset_m(1.0f) <= clear_offset_m(-1.0f) ? 1.0f : -1.0f;
        if (stuck_here_ == 2) side = -unstick_steer_;  // that side did not work: the other one
        plan_way_round(side);
        unstick_left_s_ = kBackFor_s;
        unstick_steer_ = side;
    }
    unstick_left_s_ -= dt;
    input_.steer = -unstick_steer_;  // backing, the opposite lock turns the nose the wanted way
    input_.throttle = controller.forward_speed_mps() > -kBackingSpeed_mps ? -0.6f : 0.0f;
}

// Counts the times it was stuck within a few metres of one place; the third time there it
// presses the reset button, if the route has one and it is shown.
bool Autopilot::resets_when_stuck_again() {
    constexpr float kSamePlace_m = 6.0f;
    const Vec3 here = object().position();
    stuck_here_ = glm::length(Vec2(here.x - stuck_at_.x, here.z - stuck_at_.z)) < kSamePlace_m ? stuck_here_ + 1 : 1;
    stuck_at_ = here;
    return stuck_here_ >= 3 && press_reset("stuck at one place three times");
}

// Presses the route's reset button, if it has one and it is shown, and logs why; the bus then
// stands in the lane, and the autopilot takes over from there as after a gap.
bool Autopilot::press_reset(const char* why) {
    const AutopilotRoute* found = route_.get();
    if (!found || found->reset_button.empty()) return false;
    SceneObject* button = engine().find_by_name_quiet(found->reset_button);
    if (!button || !engine().press_button(*button)) return false;
    engine().release_button(*button);
    log_debug(std::string("autopilot: ") + why + "; pressed " + found->reset_button);
    stuck_here_ = 0;
    way_round_.reset();
    has_driven_ = false;
    return true;
}

// Metres clear of any solid collider along the bus's heading from a point in its own frame.
float Autopilot::clear_ahead_from_m(Vec3 from_local, float length_m) const {
    const SceneObject& self = object();
    const auto hit = engine().physics().raycast(self.transform_point(from_local), self.forward(), length_m,
                                                self.get<RigidBody>());
    return hit ? hit->distance : length_m;
}

// How far to `side` (+1 right, -1 left) of its own line the bus's nose must move before the
// way ahead runs clear for a while, or a large number when it never does close by.
float Autopilot::clear_offset_m(float side) {
    constexpr float kRayHeight_m = 1.0f, kLook_m = 10.0f, kStep_m = 0.5f, kFurthest_m = 12.0f;
    const float nose = nose_m();
    for (float offset = kStep_m; offset <= kFurthest_m; offset += kStep_m)
        if (clear_ahead_from_m({side * offset, kRayHeight_m, nose}, kLook_m) >= kLook_m) return offset;
    return 2.0f * kFurthest_m;
}

// A point ahead of the nose, beside the obstacle on `side` by the bus's half width and a margin
// past where the way ahead first runs clear.
void Autopilot::plan_way_round(float side) {
    constexpr float kHalfWidth_m = 1.4f, kMargin_m = 1.0f, kAhead_m = 6.0f;
    way_round_ = object().transform_point({side * (clear_offset_m(side) + kHalfWidth_m + kMargin_m), 0.0f, nose_m() + kAhead_m});
    way_round_s_ = 0.0f;
}

// Once backed off, it heads for the point beside the obstacle until it is there or past it.
bool Autopilot::drives_round(const VehicleController& controller) {
    constexpr float kGiveUp_s = 8.0f, kThere_m = 3.0f;
    if (!way_round_ || unstick_left_s_ > 0.0f) return false;
    way_round_s_ += engine().time().dt;
    const Vec3 local = object().inverse_transform_point(*way_round_);
    if (way_round_s_ > kGiveUp_s || local.z < 0.0f || glm::length(Vec2(local.x, local.z)) < kThere_m) {
        way_round_.reset();
        return false;
    }
    RouteStep round;
    round.point = *way_round_;
    round.speed_kmh = 8.0f;
    steer_and_pace(controller, round, *way_round_);
    return true;
}

// Brakes to a standstill; at a standstill the controller's own standing brake holds the bus
// (braking there would engage reverse).
DriveInput Autopilot::hold(const VehicleController& controller) const {
    DriveInput input;
    if (controller.forward_speed_mps() > kNoBrakeBelow_mps) input.throttle = -1.0f;
    return input;
}

void Autopilot::press_if_shown(const RouteStep& step) {
    if (step.press.empty() || progress_.pressed) return;
    SceneObject* button = engine().find_by_name_quiet(step.press);
    if (!button) return;
    if (progress_.shown_s < step.press_delay_s) {
        progress_.shown_s += engine().time().dt;
        return;
    }
    if (!engine().press_button(*button)) return;
    engine().release_button(*button);
    progress_.pressed = true;
}

// A point driven through is done once reached (or just passed). A stop, and the route's last
// point, is done once the bus has stood at it for its time and its button, if it names one, has
// been pressed. Either is done at once when the game says so.
bool Autopilot::step_is_done(const RouteStep& step, const Whereabouts& at) {
    if (step.is_done && step.is_done()) return true;
    const AutopilotRoute& found = *route_.get();
    const float distance_m = at.distance_m;
    if (!is_stop(step)) return distance_m < found.pass_radius_m || (at.behind && distance_m < 2.0f * found.pass_radius_m);
    if (!progress_.reached)
        progress_.reached = at.standing && (at.in_place || distance_m < found.stop_radius_m ||
                                            (at.behind && distance_m < 3.0f * found.stop_radius_m));
    if (!progress_.reached) return false;
    progress_.standing_s += engine().time().dt;
    if (progress_.standing_s < step.stop_s) return false;
    if (step.hold_while && step.hold_while()) return false;
    if (step.press.empty() || progress_.pressed) return true;
    if (progress_.standing_s < step.stop_s + step.press_wait_s) return false;
    log_error("autopilot: button \"" + step.press + "\" was never shown at step " + std::to_string(step_) + "; going on");
    return true;
}

void Autopilot::steer_and_pace(const VehicleController& controller, const RouteStep& step, Vec3 point_world) {
    const Vec3 local = object().inverse_transform_point(point_world);
    const float distance_m = glm::length(Vec2(local.x, local.z));
    if (is_stop(step) && distance_m < route_.get()->stop_radius_m) return;  // arrived: keep holding
    const float error_deg = heading_deg(local);
    DriveInput& input = input_;
    input.steer = std::clamp(error_deg / std::max(controller.steer_limit_deg(), 1.0f), -1.0f, 1.0f);

    float target_mps = kmh_to_mps(step.speed_kmh);
    if (std::abs(error_deg) > kSharpTurn_deg) target_mps = std::min(target_mps, kmh_to_mps(corner_speed_kmh));
    if (is_stop(step)) {
        const float room_m = std::max(0.0f, distance_m - 0.5f * route_.get()->stop_radius_m);
        target_mps = std::min(target_mps, std::sqrt(2.0f * braking_mps2 * room_m));
    }
    const float clear_m = clear_road_ahead_m();
    if (backs_off(step, clear_m, controller)) return;
    const float room_ahead_m = clear_m - follow_gap_m;
    target_mps = std::min(target_mps, std::sqrt(2.0f * follow_braking_mps2 * std::max(0.0f, room_ahead_m)));
    const float speed_mps = controller.forward_speed_mps();
    float throttle = std::clamp((target_mps - speed_mps) * speed_gain, -1.0f, 1.0f);
    if (throttle < 0.0f && speed_mps < kNoBrakeBelow_mps) throttle = 0.0f;
    input.throttle = throttle;
}

// Turning for a point that lies well inside the circle the bus drives at full lock (taken over
// on the grass beside a corner, say) only circles round it for good, and the points after it on
// the lane lie as tight. Once it has turned a whole round for one point it presses the route's
// reset button, as a player would, and goes on from the lane.
void Autopilot::resets_when_circling() {
    constexpr float kRound_deg = 360.0f;
    const RigidBody* body = object().get<RigidBody>();
    if (!body) return;
    progress_.turned_deg += glm::degrees(body->angular_velocity().y) * engine().time().dt;
    if (std::abs(progress_.turned_deg) < kRound_deg) return;
    progress_.turned_deg = 0.0f;
    press_reset("circled its point a whole round");
}

// Taken over with its nose right up against the car a step is about (driven up to it by hand),
// the bus could never swing out round it: it backs off straight until it has the room it keeps
// when it comes up itself, then goes on.
bool Autopilot::backs_off(const RouteStep& step, float clear_m, const VehicleController& controller) {
    constexpr float kTooClose_m = 3.0f;
    constexpr float kBackingThrottle = -0.5f;
    constexpr float kBackingSpeed_mps = 1.5f;
    if (!step.frame) return false;
    if (!progress_.backing_off)
        progress_.backing_off = clear_m < kTooClose_m && std::abs(controller.forward_speed_mps()) < kStanding_mps;
    else if (clear_m >= follow_gap_m + kTooClose_m)
        progress_.backing_off = false;
    if (!progress_.backing_off) return false;
    input_.steer = 0.0f;
    input_.throttle = controller.forward_speed_mps() > -kBackingSpeed_mps ? kBackingThrottle : 0.0f;
    return true;
}

// Taken over past a stop the game still waits for (a bay driven past by hand, or too fast to
// stop in), the bus would turn round across the verge and whatever stands beside the road there.
// Facing along the road, it backs up instead, to the last plain route point at least a run-up
// before the stop, and drives up to the stop from there as the route does.
void Autopilot::plan_backing_up(const AutopilotRoute& found) {
    constexpr float kOvershot_m = 10.0f, kRunUp_m = 25.0f, kBackUpAtMost_m = 160.0f;
    constexpr float kAlongTheRoad = 0.8f;  // the share of a move forward that goes along the road
    if (step_ >= found.steps.size() || !found.along_m || backed_up_for_ == step_) return;
    const RouteStep& stop = found.steps[step_];
    if (!is_stop(stop) || stop.frame) return;
    const Vec3 at = object().position();
    const float bus_along_m = found.along_m(at), step_along_m = found.along_m(world_point(stop));
    if (step_along_m > bus_along_m - kOvershot_m) return;
    if (found.along_m(at + object().forward() * 4.0f) - bus_along_m < 4.0f * kAlongTheRoad) return;
    for (size_t i = step_; i-- > 0;) {
        const RouteStep& earlier = found.steps[i];
        const float along_m = found.along_m(world_point(earlier));
        if (along_m < bus_along_m - kBackUpAtMost_m) return;
        if (earlier.frame || is_stop(earlier) || along_m > step_along_m - kRunUp_m) continue;
        backing_to_ = i;
        backing_s_ = 0.0f;
        backed_up_for_ = step_;
        return;
    }
}

// Backs towards the planned point, steering the tail to it; once there (or given up on, blocked
// for long), the route goes on from the first step not behind the bus, as after a take-over.
bool Autopilot::backs_up(const AutopilotRoute& found, const VehicleController& controller) {
    constexpr float kBackingThrottle = -0.7f, kBackingSpeed_mps = 4.5f, kGiveUp_s = 60.0f;
    if (!backing_to_ || *backing_to_ >= found.steps.size()) return false;
    const Vec3 local = object().inverse_transform_point(world_point(found.steps[*backing_to_]));
    backing_s_ += engine().time().dt;
    if (local.z > -found.pass_radius_m || backing_s_ > kGiveUp_s) {
        backing_to_.reset();
        step_ = pending_step(found);
        progress_ = {};
        return false;
    }
    const float tail_error_deg = glm::degrees(std::atan2(local.x, -local.z));
    input_.steer = std::clamp(tail_error_deg / std::max(controller.steer_limit_deg(), 1.0f), -1.0f, 1.0f);
    input_.throttle = controller.forward_speed_mps() > -kBackingSpeed_mps ? kBackingThrottle : 0.0f;
    return true;
}

// The bus's own colliders' farthest reach forward of its origin, measured once.
float Autopilot::nose_m() {
    if (nose_m_ >= 0.0f) return nose_m_;
    nose_m_ = 0.0f;
    std::vector<const SceneObject*> stack{&object()};
    while (!stack.empty()) {
        const SceneObject* part = stack.back();
        stack.pop_back();
        for (const Collider* collider : part->get_all<Collider>()) {
            if (collider->is_trigger) continue;
            const Vec3 front = part->transform_point(collider->centre + Vec3(0.0f, 0.0f, collider->size.z * 0.5f));
            nose_m_ = std::max(nose_m_, object().inverse_transform_point(front).z);
        }
        for (const SceneObject* child : part->children()) stack.push_back(child);
    }
    return nose_m_;
}

// Three rays along the heading, down the middle and near both sides, at bumper height. Only rigid
// bodies count: cars and other vehicles stop it, trees and walls beside a bend do not. Notes
// whether the nearest one, within the gap it keeps, faces the bus.
float Autopilot::clear_road_ahead_m() {
    constexpr float kRayHeight_m = 1.0f;
    constexpr float kRaySpread_m = 1.0f;
    constexpr float kFacing = -0.5f;  // headings more than 120 degrees apart
    const SceneObject& self = object();
    const RigidBody* own_body = self.get<RigidBody>();
    const float nose = nose_m();
    float clear_m = look_ahead_m;
    head_on_ahead_ = false;
    for (float side : {-kRaySpread_m, 0.0f, kRaySpread_m}) {
        const Vec3 from = self.transform_point({side, kRayHeight_m, nose});
        const auto hit = engine().physics().raycast_to_body(from, self.forward(), look_ahead_m, own_body);
        if (!hit || hit->distance >= clear_m) continue;
        clear_m = hit->distance;
        const RigidBody* body = hit->collider ? hit->collider->attached_body() : nullptr;
        head_on_ahead_ = body && clear_m < follow_gap_m + 2.0f &&
                         glm::dot(body->object().forward(), self.forward()) < kFacing;
    }
    return clear_m;
}
