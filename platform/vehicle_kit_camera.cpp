// The chase camera of the vehicle kit.
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ChaseCamera);

namespace {
constexpr float kLookHeight_m = 1.8f;         // the chase view aims this far above the followed object
constexpr float kPullBack_s = 0.12f;          // extra chase distance per m/s of the target's speed
constexpr Vec3 kCockpitFallback{0.0f, 2.4f, 4.0f};  // driver's eye when the vehicle names no seat
constexpr float kWalkerHead_m = 1.6f;         // the walking views aim at the walker's head
constexpr float kWallGap_m = 0.4f;            // a walking view stays this far in front of a wall
constexpr float kRoomyShare = 0.8f;           // a new walker's view wants this share of its distance clear
constexpr float kJump_m = 6.0f;               // followed object moved this far in a frame: put, not driven

Vec3 flat_direction(float heading_deg) {
    const float radians = glm::radians(heading_deg);
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

// The signed turn from `from_deg` to `to_deg`, -180..180.
float turn_deg(float from_deg, float to_deg) { return std::remainder(to_deg - from_deg, 360.0f); }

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
    kind.field("target", &ChaseCamera::target).may_be_unset();  // an empty slot: the camera stays put
    kind.field("distance_m", &ChaseCamera::distance_m);
    kind.field("height_m", &ChaseCamera::height_m);
    kind.field("top_height_m", &ChaseCamera::top_height_m);
    kind.field("walk_distance_m", &ChaseCamera::walk_distance_m);
    kind.field("walk_height_m", &ChaseCamera::walk_height_m);
    kind.field("walk_above_height_m", &ChaseCamera::walk_above_height_m);
    kind.field("walk_above_back_m", &ChaseCamera::walk_above_back_m);
    kind.field("walk_swing_rate", &ChaseCamera::walk_swing_rate);
    kind.field("follow_rate", &ChaseCamera::follow_rate);
    kind.field("bus_number_key", &ChaseCamera::bus_number_key);
    kind.field("top_back_m", &ChaseCamera::top_back_m);
    kind.field("top_ahead_m", &ChaseCamera::top_ahead_m);
}

// The game names the store key of its bus number; the camera only logs it.
void ChaseCamera::on_start() {
    if (!bus_number_key.empty()) log_debug(std::to_string(engine().store().get_int(bus_number_key, 0)));
    fetch_target();
}

void ChaseCamera::fetch_target() {
    SceneObject* followed = target.object();
    controller_ = Ref<VehicleController>(followed ? followed->get<VehicleController>() : nullptr);
    body_ = Ref<RigidBody>(followed ? followed->get<RigidBody>() : nullptr);
}

bool ChaseCamera::is_walking() const {
    const VehicleController* controller = controller_.get();
    return controller && controller->is_driver_out();
}

void ChaseCamera::SwitchView() {
    if (is_walking()) {
        walk_view_ = walk_view_ == WalkView::behind ? WalkView::above : WalkView::behind;
    } else {
        view_ = view_ == View::chase ? View::cockpit : view_ == View::cockpit ? View::top : View::chase;
    }
    followed_ = {};  // a new view cuts instead of sweeping across
}

ChaseCamera::Pose ChaseCamera::wanted_pose(const SceneObject& followed) const {
    const Vec3 heading = flat_heading(followed);
    const Vec3 at = followed.position();
    if (view_ == View::chase) {
        const float speed_mps = body_ ? glm::length(body_->velocity()) : 0.0f;
        const Vec3 eye = at - heading * (distance_m + kPullBack_s * speed_mps) + kUp * height_m;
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

// Where the walking view would look from, before any wall is in the way.
Vec3 ChaseCamera::walking_eye(const SceneObject& walker) const {
    const Vec3 back = -flat_direction(walk_yaw_deg_);
    if (walk_view_ == WalkView::above) return walker.position() + back * walk_above_back_m + kUp * walk_above_height_m;
    return walker.position() + back * walk_distance_m + kUp * walk_height_m;
}

// Pulls `eye` in towards the walker's head until nothing solid stands between them.
Vec3 ChaseCamera::clear_of_walls(const SceneObject& walker, Vec3 eye) const {
    const Vec3 head = walker.position() + kUp * kWalkerHead_m;
    const Vec3 out = eye - head;
    const float length_m = glm::length(out);
    if (length_m < 1e-3f) return eye;
    const auto hit = engine().physics().raycast(head, out / length_m, length_m + kWallGap_m, walker.get<RigidBody>());
    const SceneObject* struck = hit && hit->collider ? &hit->collider->object() : nullptr;
    if (!hit || struck == &walker || (struck && walker.is_ancestor_of(*struck))) return eye;
    return head + out / length_m * std::clamp(hit->distance - kWallGap_m, 0.0f, length_m);
}

// Behind the walker if there is room there, else the first of its sides and its front that has.
float ChaseCamera::roomiest_walk_yaw_deg(const SceneObject& walker) const {
    const float heading = heading_deg(flat_heading(walker));
    for (float turn : {0.0f, 90.0f, -90.0f, 180.0f}) {
        const Vec3 back = -flat_direction(heading + turn) * walk_distance_m;
        const Vec3 eye = walker.position() + back + kUp * walk_height_m;
        const Vec3 head = walker.position() + kUp * kWalkerHead_m;
        if (glm::length(clear_of_walls(walker, eye) - head) >= kRoomyShare * glm::length(eye - head)) return heading + turn;
    }
    return heading;
}

// While the walker moves, the view swings towards looking the way it faces, fully when it walks
// straight away from the camera and not at all when it walks across or towards it.
void ChaseCamera::swing_behind(const SceneObject& walker, float dt_s) {
    const Vec3 moved = walker.position() - walker_was_at_;
    walker_was_at_ = walker.position();
    if (glm::length(Vec2(moved.x, moved.z)) < 1e-4f) return;
    const float turn = turn_deg(walk_yaw_deg_, heading_deg(flat_heading(walker)));
    const float rate = walk_swing_rate * std::max(0.0f, std::cos(glm::radians(turn)));
    walk_yaw_deg_ += turn * (1.0f - std::exp(-rate * dt_s));
}

ChaseCamera::Pose ChaseCamera::follow_walker(const SceneObject& walker, bool cut) {
    if (cut) {
        walk_yaw_deg_ = roomiest_walk_yaw_deg(walker);
        walker_was_at_ = walker.position();
    }
    swing_behind(walker, engine().time().dt);
    const Vec3 wanted = walking_eye(walker);
    const float blend = cut ? 1.0f : 1.0f - std::exp(-follow_rate * engine().time().dt);
    const Vec3 eye = clear_of_walls(walker, lerp(pose_.position, wanted, blend));
    return {eye, look_rotation(walker.position() + kUp * kWalkerHead_m - eye)};
}

void ChaseCamera::follow_vehicle(const SceneObject& followed, bool cut) {
    const Pose wanted = wanted_pose(followed);
    if (cut || view_ == View::cockpit) {
        pose_ = wanted;  // inside the cab any lag would show the bus moving around the camera
        return;
    }
    const float blend = 1.0f - std::exp(-follow_rate * engine().time().dt);
    pose_.position = lerp(pose_.position, wanted.position, blend);
    pose_.rotation = view_ == View::top ? slerp(pose_.rotation, wanted.rotation, blend)
                                        : look_rotation(followed.position() + kUp * kLookHeight_m - pose_.position);
}

// Runs after every per-frame step, so it sees where the target ended up this frame.
void ChaseCamera::on_after_frame() {
    if (!target) return;
    fetch_target();
    const SceneObject& followed = is_walking() ? *controller_.get()->rider.object() : *target.object();
    // A new object, or one put somewhere else (a reset), is cut to rather than swept after.
    const bool cut = followed.id() != followed_ || distance(followed.position(), followed_was_at_) > kJump_m;
    followed_was_at_ = followed.position();
    if (is_walking()) pose_ = follow_walker(followed, cut);
    else follow_vehicle(followed, cut);
    followed_ = followed.id();
    object().set_position(pose_.position);
    object().set_rotation(pose_.rotation);
}
