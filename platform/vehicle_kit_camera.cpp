// The chase camera of the vehicle kit.
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ChaseCamera);

namespace {
constexpr float kLookHeight_m = 1.8f;         // the chase view aims this far above the followed object
constexpr float kPullBack_s = 0.12f;          // extra chase distance per m/s of the target's speed
constexpr Vec3 kCockpitFallback{0.0f, 2.4f, 4.0f};  // driver's eye when the vehicle names no seat
constexpr const char* kSelectedBusKey = "SelectedBus";

// The object's heading flattened onto the ground; straight ahead when it points up or down.
Vec3 flat_heading(const SceneObject& object) {
    const Vec3 forward = object.forward();
    const Vec3 flat = normalised(Vec3(forward.x, 0.0f, forward.z));
    return flat == Vec3(0.0f) ? kForward : flat;
}
}  // namespace

void ChaseCamera::describe(Kind<ChaseCamera>& kind) {
    kind.wants(Callback::scene_start | Callback::after_frame);
    kind.op("SwitchView", &ChaseCamera::SwitchView);
}

// The stored bus number is only logged: the level controller puts the bus in `target`.
void ChaseCamera::on_start() {
    log_debug(std::to_string(engine().store().get_int(kSelectedBusKey, 0)));
    fetch_target();
}

void ChaseCamera::fetch_target() {
    SceneObject* followed = target.object();
    controller_ = Ref<VehicleController>(followed ? followed->get<VehicleController>() : nullptr);
    body_ = Ref<RigidBody>(followed ? followed->get<RigidBody>() : nullptr);
}

void ChaseCamera::SwitchView() {
    view_ = view_ == View::chase ? View::cockpit : view_ == View::cockpit ? View::top : View::chase;
    followed_ = {};  // a new view cuts instead of sweeping across
}

ChaseCamera::Pose ChaseCamera::wanted_pose(const SceneObject& followed, bool walking) const {
    const Vec3 heading = flat_heading(followed);
    const Vec3 at = followed.position();
    if (walking || view_ == View::chase) {
        const float speed_mps = body_ && !walking ? glm::length(body_->velocity()) : 0.0f;
        const float back_m = walking ? walk_distance_m : distance_m + kPullBack_s * speed_mps;
        const Vec3 eye = at - heading * back_m + kUp * (walking ? walk_height_m : height_m);
        return {eye, look_rotation(at + kUp * kLookHeight_m - eye)};
    }
    if (view_ == View::cockpit) {
        const VehicleController* controller = controller_.get();
        const SceneObject* seat = controller ? controller->rider_seat.object() : nullptr;
        return {seat ? seat->position() : followed.transform_point(kCockpitFallback), followed.rotation()};
    }
    const Vec3 eye = at + kUp * top_height_m - heading * top_back_m;
    return {eye, look_rotation(at + heading * top_ahead_m - eye, heading)};
}

// Runs after every per-frame step, so it sees where the target ended up this frame.
void ChaseCamera::on_after_frame() {
    if (!target) return;
    fetch_target();
    SceneObject* followed = target.object();
    const VehicleController* controller = controller_.get();
    const bool walking = controller && controller->is_driver_out();
    if (walking) followed = controller->rider.object();
    const Pose wanted = wanted_pose(*followed, walking);
    if (followed->id() != followed_) {
        pose_ = wanted;
        followed_ = followed->id();
    } else if (view_ == View::cockpit && !walking) {
        pose_ = wanted;  // inside the cab any lag would show the bus moving around the camera
    } else {
        const float blend = 1.0f - std::exp(-follow_rate * engine().time().dt);
        pose_.position = lerp(pose_.position, wanted.position, blend);
        pose_.rotation = view_ == View::top && !walking
                             ? slerp(pose_.rotation, wanted.rotation, blend)
                             : look_rotation(followed->position() + kUp * kLookHeight_m - pose_.position);
    }
    object().set_position(pose_.position);
    object().set_rotation(pose_.rotation);
}
