#include "vehicle/walking_player.h"

#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "vehicle/main_camera.h"

BUSDRIVE_REGISTER_BEHAVIOUR(WalkingPlayer);

namespace {
constexpr float kDeadZone = 0.1f;
constexpr float kBodyRadius_m = 0.35f;  // how close the walker comes to a wall
constexpr float kChestHeight_m = 0.9f;  // walls are felt at this height, above kerbs and steps
}

void WalkingPlayer::describe(Kind<WalkingPlayer>& kind) {
    kind.wants(Callback::frame);
    kind.field("joystick", &WalkingPlayer::joystick);
    kind.field("walk_speed_mps", &WalkingPlayer::walk_speed_mps);
    kind.field("turn_rate", &WalkingPlayer::turn_rate);
    kind.field("ground_probe_m", &WalkingPlayer::ground_probe_m);
    kind.field("autopilot_axes", &WalkingPlayer::autopilot_axes);
}

Vec2 WalkingPlayer::stick() const {
    if (engine().services().autopilot_on) return autopilot_axes;
    if (const OnScreenJoystick* stick_widget = joystick.get(); stick_widget && stick_widget->is_active())
        return stick_widget->axes();
    const DriveInput& held = engine().services().held_drive;
    const Vec2 axes{held.steer, held.throttle};
    // Two full keys give (1, 1), scaled to about (0.71, 0.71) so diagonals are no faster; shorter
    // vectors keep their length.
    return glm::length(axes) > 1.0f ? glm::normalize(axes) : axes;
}

// Up the stick is away from the camera, across the ground; without a camera, north.
Vec3 WalkingPlayer::camera_ahead() const {
    if (const SceneObject* camera = find_main_camera(engine())) {
        const Vec3 view = camera->forward();
        // A camera looking straight down has no ground direction, hence the zero test and the
        // fallback.
        const Vec3 flat = normalised(Vec3(view.x, 0.0f, view.z));
        if (flat != Vec3(0.0f)) return flat;
    }
    return kForward;
}

Vec3 WalkingPlayer::walking_direction(Vec2 axes) const {
    const Vec3 ahead = camera_ahead();
    // With ahead (0, 0, 1) this gives (1, 0, 0), the stick's right.
    const Vec3 across = glm::cross(kUp, ahead);
    return ahead * axes.y + across * axes.x;
}

Vec2 WalkingPlayer::stick_towards(Vec3 world_direction) const {
    const Vec3 ahead = camera_ahead();
    const Vec3 across = glm::cross(kUp, ahead);
    // The two axes are perpendicular unit vectors, so dot products undo the sum in
    // walking_direction.
    const Vec2 axes{glm::dot(world_direction, across), glm::dot(world_direction, ahead)};
    return glm::length(axes) > 1.0f ? glm::normalize(axes) : axes;
}

void WalkingPlayer::on_frame() {
    SceneObject& self = object();
    const Vec2 axes = stick();
    const bool walking = glm::length(axes) > kDeadZone;
    if (Animator* animator = self.get<Animator>()) animator->set_bool(anim_flags::kWalk, walking);
    if (!walking) return;
    const float dt_s = engine().time().dt;
    const Vec3 direction = walking_direction(axes);
    const float step_m = glm::length(direction) * walk_speed_mps * dt_s;
    if (!is_blocked(direction, step_m)) self.set_position(self.position() + direction * walk_speed_mps * dt_s);
    self.set_rotation(slerp(self.rotation(), look_rotation(direction), turn_rate * dt_s));
    follow_ground();
}

// Something solid (a wall, a car, the bus) within a step and a body's width along `direction`.
bool WalkingPlayer::is_blocked(Vec3 direction, float step_m) const {
    const SceneObject& self = object();
    const Vec3 along = normalised(direction);
    if (along == Vec3(0.0f)) return false;
    const auto hit = engine().physics().raycast(self.position() + kUp * kChestHeight_m, along, step_m + kBodyRadius_m,
                                                self.get<RigidBody>());
    if (!hit || !hit->collider) return false;
    const SceneObject& struck = hit->collider->object();
    return &struck != &self && !self.is_ancestor_of(struck);
}

// Keeps the feet (the object's origin) on whatever solid ground is under it; never climbs its own
// collider (a walker's collider is best a trigger, which the ground probe does not see).
void WalkingPlayer::follow_ground() {
    SceneObject& self = object();
    const Vec3 from = self.position() + kUp * ground_probe_m;
    // With the default 1.5 m the ray starts that far above the feet and runs 3 m, ending 1.5 m
    // below them. Without a hit the height stays as it is.
    const auto hit = engine().physics().raycast(from, -kUp, 2.0f * ground_probe_m, self.get<RigidBody>());
    if (!hit || !hit->collider) return;
    const SceneObject& struck = hit->collider->object();
    if (&struck == &self || self.is_ancestor_of(struck)) return;
    self.set_position({self.position().x, hit->point.y, self.position().z});
}
