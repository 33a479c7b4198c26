#pragma once
// Physics components and the world that steps them (on Bullet, behind this header).
// Bodies and colliders are plain components; the world picks them up when they are added and
// writes simulated placements back into the scene after each fixed step. Trigger and contact
// events are collected during the step and handed out by the frame loop afterwards, never from
// inside the solver.
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene_object.h"

class RigidBody;

enum class ColliderShape { box, sphere, capsule, cylinder };

// A collision shape on an object. A trigger reports overlaps but never pushes anything.
// Sizes are full extents in the object's local units, scaled by its world scale:
// box (x, y, z); sphere diameter x; capsule and cylinder diameter x, height y (along local Y).
class Collider : public Component {
public:
    ColliderShape shape = ColliderShape::box;
    Vec3 size{1.0f};
    Vec3 centre{0.0f};
    bool is_trigger = false;
    float friction = 0.8f;
    float bounciness = 0.0f;

    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    // The nearest rigid body on this object or an ancestor, or nullptr for a static collider.
    RigidBody* attached_body() const;
    // Enabled and on an object shown in the scene: only such colliders take part.
    bool is_active() const;

private:
    bool enabled_ = true;
};

enum class ForceMode { force, impulse, velocity_change, acceleration };

// A simulated body. Kinematic bodies follow their placement and push dynamic ones. A body whose
// object is not shown in the scene stands still, out of the world; shown again, it starts at rest
// from wherever its object then is.
class RigidBody : public Component {
public:
    float mass_kg = 1.0f;
    float linear_damping = 0.05f;
    float angular_damping = 0.05f;
    bool use_gravity = true;
    Vec3 centre_of_mass{0.0f};  // local offset

    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool kinematic) { kinematic_ = kinematic; }
    Vec3 velocity() const { return velocity_; }
    void set_velocity(Vec3 velocity);
    Vec3 angular_velocity() const { return angular_velocity_; }
    void set_angular_velocity(Vec3 angular_velocity);
    // Applied at the centre of mass on the next physics step.
    void add_force(Vec3 force, ForceMode mode = ForceMode::force);
    void add_torque(Vec3 torque);
    // A force applied at a world point: the same force at the centre of mass plus the torque it
    // makes about it (wheel and suspension forces).
    void add_force_at(Vec3 force, Vec3 world_point);

    // Written by the physics world; game code reads velocity() and friends.
    struct Pending {
        Vec3 force{0.0f};
        Vec3 torque{0.0f};
        Vec3 velocity_change{0.0f};
        std::optional<Vec3> set_velocity;
        std::optional<Vec3> set_angular_velocity;
    };
    Pending pending;
    Vec3 velocity_{0.0f};
    Vec3 angular_velocity_{0.0f};

private:
    bool kinematic_ = false;
};

// A trigger event is heard by one side (see physics_events.cpp for which pairs are reported):
// the volume's object hears `other`, or the other side (its body's object when it has a body,
// else its own object) hears `volume`. A collision is heard by both sides.
struct PhysicsEvent {
    enum class Type { trigger_enter, trigger_stay, trigger_leave, collision_start };
    enum class Hearer { volume_side, other_side };
    Type type;
    Ref<Collider> volume;  // for triggers, the trigger collider; for collisions, one side
    Ref<Collider> other;
    Hearer hearer = Hearer::volume_side;
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    void add(Collider& collider);
    void add(RigidBody& body);
    void remove(Collider& collider);
    void remove(RigidBody& body);

    // One fixed step: reads placements of kinematic bodies, static colliders and triggers,
    // simulates, writes dynamic bodies back to their objects, and appends this step's events
    // (trigger pairs: enter, stay, leave; new solid contacts) to `events`.
    void step(float dt_s, std::vector<PhysicsEvent>& events);

    // Closest hit along a ray among active non-trigger colliders, skipping `ignore_body`'s own.
    // Box colliders are hit exactly, however large. The ray sees the world as the last step left
    // it: an object moved since (a static collider, a kinematic body, a dynamic body put elsewhere)
    // is found where it stood then, and a body shown since only from the next step on; colliders
    // switched off or hidden since are skipped at once.
    std::optional<RaycastHit> raycast(Vec3 from, Vec3 direction, float max_distance_m,
                                      const RigidBody* ignore_body = nullptr) const;
    // The same ray's hit when what it meets first belongs to a rigid body other than
    // `ignore_body`, else nothing. A ray whose path no body's bounds cross is not cast at all, so
    // looking ahead for traffic costs little on an empty road.
    std::optional<RaycastHit> raycast_to_body(Vec3 from, Vec3 direction, float max_distance_m,
                                              const RigidBody* ignore_body = nullptr) const;

private:
    struct Impl;
    Impl& world();
    std::unique_ptr<Impl> impl_;  // made with the first collider or body
};
