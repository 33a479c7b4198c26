// The physics world on Bullet. Two Bullet worlds side by side:
//  - the dynamics world holds the solid colliders: each static one as a fixed object, the
//    colliders of each rigid body as one compound shape;
//  - the probe world holds one object per active collider, trigger or solid, at its current world
//    placement; it only answers which pairs with a trigger on at least one side touch.
// A step, in order:
//  1. colliders: shape and owning-body checks; static ones follow their placement
//  2. bodies: those on hidden objects leave the world; compounds rebuilt when their collider set
//     changed, kinematic bodies follow their placement, dynamic ones jump to a placement game code
//     gave them, pending pushes go in
//  3. one solver step of exactly dt
//  4. dynamic bodies write their placement back; velocities are read back
//  5. probes follow placements; touching trigger pairs are diffed against the last step
//  6. solid contact pairs that began this step become collision_start events
// Steps 5 and 6 are in physics_events.cpp, rays in physics_raycast.cpp.
// Bullet's frame is used as it is: coordinates and quaternions pass straight through.
#include "platform/physics.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/physics_internal.h"

using namespace physics_detail;

namespace {
constexpr float kMinExtent_m = 0.001f;
constexpr float kBoxMargin_m = 0.04f;
constexpr float kMinMass_kg = 0.001f;
// Bullet's own thresholds would put a bus coasting at walking pace to sleep.
constexpr float kSleepLinear_mps = 0.1f;
constexpr float kSleepAngular_radps = 0.1f;

// The collider's own shape fields as the key was made from them (the scale aside).
bool has_shape(const Collider& collider, const ShapeKey& key) {
    return collider.shape == key.shape && collider.is_trigger == key.trigger && collider.size == key.size &&
           collider.centre == key.centre;
}

std::shared_ptr<btCollisionShape> make_shape(const ShapeKey& key) {
    const Vec3 scale = glm::abs(key.scale);
    const Vec3 extent = glm::max(glm::abs(key.size) * scale, Vec3(kMinExtent_m));
    const float round_radius = std::max(kMinExtent_m, 0.5f * std::abs(key.size.x) * std::max(scale.x, scale.z));
    switch (key.shape) {
        case ColliderShape::sphere:
            return std::shared_ptr<btCollisionShape>(new btSphereShape(
                std::max(kMinExtent_m, 0.5f * std::abs(key.size.x) * std::max({scale.x, scale.y, scale.z}))));
        case ColliderShape::capsule:
            return std::shared_ptr<btCollisionShape>(
                new btCapsuleShape(round_radius, std::max(0.0f, extent.y - 2.0f * round_radius)));
        case ColliderShape::cylinder: {
            auto* cylinder = new btCylinderShape(btVector3(round_radius, 0.5f * extent.y, round_radius));
            cylinder->setMargin(std::min(kBoxMargin_m, 0.1f * std::min(round_radius, extent.y)));
            return std::shared_ptr<btCollisionShape>(cylinder);
        }
        case ColliderShape::box: break;
    }
    // Bullet keeps a box's margin inside its extents; a thin box needs a thinner margin.
    auto* box = new btBoxShape(to_bt(0.5f * extent));
    box->setMargin(std::min(kBoxMargin_m, 0.1f * std::min({extent.x, extent.y, extent.z})));
    return std::shared_ptr<btCollisionShape>(box);
}

// Each contact mixes the two colliders' own materials, even for the parts of one compound.
bool combine_materials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                       const btCollisionObjectWrapper* wrap1, int, int index1) {
    const ColliderEntry* a = entry_at(wrap0->getCollisionObject(), index0);
    const ColliderEntry* b = entry_at(wrap1->getCollisionObject(), index1);
    if (!a || !b || !a->collider || !b->collider) return false;
    point.m_combinedFriction = 0.5f * (a->collider->friction + b->collider->friction);
    point.m_combinedRestitution = std::max(a->collider->bounciness, b->collider->bounciness);
    return true;
}
}  // namespace

namespace physics_detail {

btTransform shape_placement(const Collider& collider, const ShapeKey& key) {
    const SceneObject& object = collider.object();
    const Quat rotation = object.rotation();
    return to_bt(rotation, object.position() + rotation * (key.centre * key.scale));
}

const ColliderEntry* entry_at(const btCollisionObject* object, int child) {
    if (object->getUserIndex() == kColliderObject) return static_cast<const ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    return child >= 0 && child < static_cast<int>(body->parts.size()) ? body->parts[child] : nullptr;
}

void set_sleeping(btCollisionObject& object, bool sleeping) {
    const int state = sleeping ? ISLAND_SLEEPING : ACTIVE_TAG;
    if (object.getActivationState() != state) object.forceActivationState(state);
}

}  // namespace physics_detail

RigidBody* Collider::attached_body() const {
    for (SceneObject* at = &object(); at; at = at->parent())
        if (auto* body = at->get<RigidBody>()) return body;
    return nullptr;
}

bool Collider::is_active() const { return enabled_ && object().is_shown(); }

// Setting a velocity overrides velocity changes queued before it, not those queued after.
void RigidBody::set_velocity(Vec3 velocity) {
    pending.set_velocity = velocity;
    pending.velocity_change = Vec3(0.0f);
    velocity_ = velocity;
}

void RigidBody::set_angular_velocity(Vec3 angular_velocity) {
    pending.set_angular_velocity = angular_velocity;
    angular_velocity_ = angular_velocity;
}

void RigidBody::add_force(Vec3 force, ForceMode mode) {
    const float mass_kg_used = std::max(mass_kg, kMinMass_kg);
    switch (mode) {
        case ForceMode::force: pending.force += force; break;
        case ForceMode::impulse: pending.velocity_change += force / mass_kg_used; break;
        case ForceMode::velocity_change: pending.velocity_change += force; break;
        case ForceMode::acceleration: pending.force += force * mass_kg_used; break;
    }
}

void RigidBody::add_torque(Vec3 torque) { pending.torque += torque; }

void RigidBody::add_force_at(Vec3 force, Vec3 world_point) {
    pending.force += force;
    pending.torque += glm::cross(world_point - object().transform_point(centre_of_mass), force);
}

PhysicsWorld::Impl::Impl() {
    // Only objects that moved get their bounds refreshed; this world marks which ones did.
    dynamics.setForceUpdateAllAabbs(false);
    probes.setForceUpdateAllAabbs(false);
    probe_broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&probe_filter);
    gContactAddedCallback = combine_materials;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& entry : colliders) take_out(*entry);
    for (auto& body : bodies)
        if (body->rigid && body->rigid->isInWorld()) dynamics.removeRigidBody(body->rigid.get());
}

BodyEntry* PhysicsWorld::Impl::find_body(const RigidBody* body) const {
    auto found = body ? body_entries.find(body) : body_entries.end();
    return found == body_entries.end() ? nullptr : found->second;
}

// A full world leaves the newcomer out, with one line the first time.
bool PhysicsWorld::Impl::has_room(const btCollisionWorld& world) {
    if (world.getNumCollisionObjects() < static_cast<int>(kMaxObjectsPerWorld) - 1) return true;
    if (!told_full)
        log_error("physics: more than " + std::to_string(kMaxObjectsPerWorld - 1) +
                  " colliders or bodies in the world; the rest are left out");
    told_full = true;
    return false;
}

void PhysicsWorld::Impl::set_owner(ColliderEntry& entry, BodyEntry* owner) {
    entry.owner_known = true;
    if (owner == entry.owner) return;
    if (entry.probe_in_world) probes.removeCollisionObject(&entry.probe);  // pairs anew (see ProbePairFilter)
    entry.probe_in_world = false;
    if (entry.owner) {
        std::erase(entry.owner->owned, &entry);
        std::replace(entry.owner->parts.begin(), entry.owner->parts.end(), &entry, static_cast<ColliderEntry*>(nullptr));
        entry.owner->dirty = true;
    }
    entry.owner = owner;
    if (!owner) return;
    auto at = std::lower_bound(owner->owned.begin(), owner->owned.end(), &entry,
                               [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    owner->owned.insert(at, &entry);
    owner->dirty = true;
}

// Takes the collider's objects out of both worlds; the owner's compound is rebuilt without it.
void PhysicsWorld::Impl::take_out(ColliderEntry& entry) {
    if (entry.probe_in_world) probes.removeCollisionObject(&entry.probe);
    if (entry.fixed_in_world) dynamics.removeCollisionObject(&entry.fixed);
    entry.probe_in_world = entry.fixed_in_world = false;
    if (entry.owner) entry.owner->dirty = true;
}

// Step 1 for one collider. Re-parenting bumps the placement version, so a moved collider is
// also the moment to look for a new owning body. A settled static collider that is still as it
// was needs nothing: its objects already sleep where it stands.
void PhysicsWorld::Impl::sync_collider(ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    SceneObject& object = collider.object();
    const uint64_t version = object.placement_version();
    const bool moved = version != entry.version;
    if (entry.settled && !moved && !owners_stale && has_shape(collider, entry.key) && collider.is_active() &&
        !object.is_destroyed())
        return;
    entry.settled = false;
    entry.version = version;
    if (moved || !entry.owner_known || owners_stale) set_owner(entry, find_body(collider.attached_body()));
    const ShapeKey& key = entry.key;
    bool reshaped = !entry.shape || !has_shape(collider, key);
    Vec3 scale = key.scale;
    if (moved) {
        scale = object.lossy_scale();
        reshaped = reshaped || scale != key.scale;
    }
    if (reshaped) {
        take_out(entry);
        entry.key = {collider.shape, collider.size, collider.centre, scale, collider.is_trigger};
        entry.shape = make_shape(entry.key);
        entry.probe.setCollisionShape(entry.shape.get());
        entry.fixed.setCollisionShape(entry.shape.get());
    }
    const bool active = collider.is_active() && !object.is_destroyed();
    if (active != entry.active && entry.owner && !key.trigger) entry.owner->dirty = true;
    const bool was_active = entry.active;
    entry.active = active;
    sync_fixed(entry, moved);
    entry.quiet = !moved && !reshaped && active && was_active && !entry.owner && entry.fixed_in_world == !key.trigger;
}

// A static object that moved this step is awake for the step, so resting bodies it touches wake.
void PhysicsWorld::Impl::sync_fixed(ColliderEntry& entry, bool moved) {
    const bool wanted = entry.active && !entry.key.trigger && !entry.owner;
    if (!wanted) {
        if (entry.fixed_in_world) dynamics.removeCollisionObject(&entry.fixed);
        entry.fixed_in_world = false;
        return;
    }
    if (entry.fixed_in_world && !moved) {
        set_sleeping(entry.fixed, true);
        return;
    }
    const btTransform placement = shape_placement(*entry.collider, entry.key);
    entry.fixed.setWorldTransform(placement);
    entry.fixed.setInterpolationWorldTransform(placement);
    set_sleeping(entry.fixed, false);
    if (entry.fixed_in_world) {
        dynamics.updateSingleAabb(&entry.fixed);
        return;
    }
    if (!has_room(dynamics)) return;
    dynamics.addCollisionObject(&entry.fixed, btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    entry.fixed_in_world = true;
}

// Step 2 for one body.
void PhysicsWorld::Impl::sync_body(BodyEntry& body) {
    RigidBody& component = *body.body;
    if (!component.object().is_shown()) {
        park(body);
        return;
    }
    if (component.is_kinematic() != body.kinematic || component.use_gravity != body.gravity ||
        component.mass_kg != body.mass_kg)
        body.dirty = true;
    SceneObject& object = component.object();
    if (body.dirty) {
        rebuild(body);
    } else if (object.placement_version() != body.version) {
        // Kinematic bodies follow their placement; Bullet derives their velocity from the move.
        // A dynamic body moved by game code jumps there, keeping its velocity.
        const Quat rotation = object.rotation();
        const btTransform placement = to_bt(rotation, object.position() + rotation * body.centre_offset);
        body.rigid->setWorldTransform(placement);
        if (!body.kinematic) {
            body.rigid->setInterpolationWorldTransform(placement);
            body.rigid->activate(true);
        }
    }
    body.version = object.placement_version();
    body.rigid->setDamping(component.linear_damping, component.angular_damping);
    apply_pending(body);
}

// A body on a hidden object takes no part in the world: it leaves it at rest, pushes given it
// meanwhile are dropped, and its object keeps whatever placement it has. Shown again, it is
// rebuilt from that placement.
void PhysicsWorld::Impl::park(BodyEntry& body) {
    RigidBody& component = *body.body;
    component.pending = {};
    component.velocity_ = component.angular_velocity_ = Vec3(0.0f);
    body.dirty = true;
    if (!body.rigid || !body.rigid->isInWorld()) return;
    dynamics.removeRigidBody(body.rigid.get());
    body.rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
}

// Every active solid collider the body owns, placed relative to its centre of mass.
std::unique_ptr<btCompoundShape> PhysicsWorld::Impl::build_compound(BodyEntry& body, Vec3 position, Quat rotation) {
    auto compound = std::make_unique<btCompoundShape>();
    body.parts.clear();
    body.part_shapes.clear();
    const Quat inverse = glm::inverse(rotation);
    for (ColliderEntry* entry : body.owned) {
        if (!entry->active || entry->key.trigger || !entry->shape) continue;
        const SceneObject& part = entry->collider->object();
        const Quat part_rotation = part.rotation();
        const Vec3 part_centre = part.position() + part_rotation * (entry->key.centre * entry->key.scale);
        compound->addChildShape(to_bt(inverse * part_rotation, inverse * (part_centre - position) - body.centre_offset),
                                entry->shape.get());
        body.parts.push_back(entry);
        body.part_shapes.push_back(entry->shape);
    }
    return compound;
}

void PhysicsWorld::Impl::rebuild(BodyEntry& body) {
    RigidBody& component = *body.body;
    const SceneObject& object = component.object();
    if (body.rigid && body.rigid->isInWorld()) dynamics.removeRigidBody(body.rigid.get());
    const Quat rotation = object.rotation();
    const Vec3 position = object.position();
    body.centre_offset = component.centre_of_mass * object.lossy_scale();
    auto compound = build_compound(body, position, rotation);
    btCollisionShape* shape = &empty_shape;
    if (compound->getNumChildShapes() > 0) shape = compound.get();
    const btTransform placement = to_bt(rotation, position + rotation * body.centre_offset);
    if (!body.rigid) {
        body.rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, shape));
        body.rigid->setUserIndex(kBodyObject);
        body.rigid->setUserPointer(&body);
        body.rigid->setSleepingThresholds(kSleepLinear_mps, kSleepAngular_radps);
    }
    body.rigid->setCollisionShape(shape);
    body.compound = std::move(compound);
    body.rigid->setWorldTransform(placement);
    body.rigid->setInterpolationWorldTransform(placement);
    const bool was_kinematic = body.kinematic;
    body.kinematic = component.is_kinematic();
    body.gravity = component.use_gravity;
    body.mass_kg = component.mass_kg;
    configure(body, was_kinematic);
    body.dirty = false;
}

// Mass, flags and gravity for the body as it now is, then back into the world.
void PhysicsWorld::Impl::configure(BodyEntry& body, bool was_kinematic) {
    btRigidBody& rigid = *body.rigid;
    if (!body.kinematic && body.mass_kg <= 0.0f)
        log_error("physics: \"" + body.body->object().name() + "\" has a mass of " + format_float(body.mass_kg) +
                  " kg; simulated as " + format_float(kMinMass_kg) + " kg");
    const float mass_kg = body.kinematic ? 0.0f : std::max(body.mass_kg, kMinMass_kg);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (!body.kinematic && body.compound->getNumChildShapes() > 0) body.compound->calculateLocalInertia(mass_kg, inertia);
    else if (!body.kinematic) inertia.setValue(mass_kg, mass_kg, mass_kg);
    rigid.setMassProps(mass_kg, inertia);
    rigid.updateInertiaTensor();
    int flags = (rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    if (was_kinematic != body.kinematic) {
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    rigid.forceActivationState(body.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid.setDeactivationTime(0.0f);
    const int no_gravity = rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY;
    rigid.setFlags(body.gravity ? no_gravity ^ BT_DISABLE_WORLD_GRAVITY : no_gravity);
    if (!has_room(dynamics)) return;
    dynamics.addRigidBody(&rigid);  // picks its broadphase group from the kinematic flag
    if (!body.gravity) rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
}

void PhysicsWorld::Impl::apply_pending(BodyEntry& body) {
    RigidBody::Pending& pending = body.body->pending;
    if (!body.kinematic) {
        btRigidBody& rigid = *body.rigid;
        const bool pushed = pending.set_velocity || pending.set_angular_velocity ||
                            pending.velocity_change != Vec3(0.0f) || pending.force != Vec3(0.0f) ||
                            pending.torque != Vec3(0.0f);
        if (pending.set_velocity) rigid.setLinearVelocity(to_bt(*pending.set_velocity));
        if (pending.set_angular_velocity) rigid.setAngularVelocity(to_bt(*pending.set_angular_velocity));
        rigid.setLinearVelocity(rigid.getLinearVelocity() + to_bt(pending.velocity_change));
        rigid.applyCentralForce(to_bt(pending.force));
        rigid.applyTorque(to_bt(pending.torque));
        if (pushed) rigid.activate(true);
    }
    pending = {};
}

// Step 4 for one body. A sleeping body has not moved, so its object is left alone; nor is a
// parked one, whose object game code may be placing.
void PhysicsWorld::Impl::write_back(BodyEntry& body) {
    if (!body.rigid || !body.rigid->isInWorld()) return;
    const btRigidBody& rigid = *body.rigid;
    body.body->velocity_ = from_bt(rigid.getLinearVelocity());
    body.body->angular_velocity_ = from_bt(rigid.getAngularVelocity());
    if (body.kinematic || !rigid.isActive()) return;
    const btTransform& placement = rigid.getWorldTransform();
    const Quat rotation = from_bt(placement.getRotation());
    SceneObject& object = body.body->object();
    object.set_rotation(rotation);
    object.set_position(from_bt(placement.getOrigin()) - rotation * body.centre_offset);
    body.version = object.placement_version();
}

// A body's shape at its placement in the world, which is where a ray finds it until the next step.
void PhysicsWorld::Impl::note_body_bounds() {
    body_bounds.clear();
    for (const auto& body : bodies) {
        if (!body->rigid || !body->rigid->isInWorld()) continue;
        BodyBounds bounds{body.get(), {}, {}};
        body->rigid->getCollisionShape()->getAabb(body->rigid->getWorldTransform(), bounds.min, bounds.max);
        body_bounds.push_back(bounds);
    }
}

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() = default;

// Bullet's worlds are made with the first collider or body: the menus never need them, and making
// them is a good part of starting the program.
PhysicsWorld::Impl& PhysicsWorld::world() {
    if (impl_) return *impl_;
    impl_ = std::make_unique<Impl>();
    impl_->dynamics.setGravity(to_bt(gravity));
    impl_->applied_gravity = gravity;
    return *impl_;
}

void PhysicsWorld::add(Collider& collider) {
    world();
    if (impl_->collider_entries.count(&collider)) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->serial = impl_->next_serial++;
    for (btCollisionObject* object : {&entry->probe, &entry->fixed}) {
        object->setUserIndex(kColliderObject);
        object->setUserPointer(entry.get());
    }
    entry->fixed.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                   btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    impl_->collider_entries[&collider] = entry.get();
    impl_->colliders.push_back(std::move(entry));
}

void PhysicsWorld::add(RigidBody& body) {
    world();
    if (impl_->body_entries.count(&body)) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->serial = impl_->next_serial++;
    impl_->body_entries[&body] = entry.get();
    impl_->bodies.push_back(std::move(entry));
    impl_->owners_stale = true;
}

// The entry itself goes at the start of the next step; its pairs end silently, as the
// collider's object is gone by then.
void PhysicsWorld::remove(Collider& collider) {
    if (!impl_) return;
    auto found = impl_->collider_entries.find(&collider);
    if (found == impl_->collider_entries.end()) return;
    ColliderEntry& entry = *found->second;
    impl_->take_out(entry);
    impl_->set_owner(entry, nullptr);
    entry.collider = nullptr;
    impl_->collider_entries.erase(found);
    impl_->has_removed = true;
}

void PhysicsWorld::remove(RigidBody& body) {
    if (!impl_) return;
    auto found = impl_->body_entries.find(&body);
    if (found == impl_->body_entries.end()) return;
    BodyEntry* entry = found->second;
    if (entry->rigid && entry->rigid->isInWorld()) impl_->dynamics.removeRigidBody(entry->rigid.get());
    for (ColliderEntry* owned : entry->owned) {
        owned->owner = nullptr;
        owned->owner_known = false;
    }
    impl_->body_entries.erase(found);
    std::erase_if(impl_->bodies, [&](const auto& held) { return held.get() == entry; });
    impl_->owners_stale = true;
}

void PhysicsWorld::step(float dt_s, std::vector<PhysicsEvent>& events) {
    if (!impl_) return;
    Impl& world = *impl_;
    if (world.has_removed) {
        std::erase_if(world.colliders, [](const auto& entry) { return entry->collider == nullptr; });
        world.has_removed = false;
    }
    if (gravity != world.applied_gravity) {
        world.dynamics.setGravity(to_bt(gravity));
        world.applied_gravity = gravity;
        for (auto& body : world.bodies) body->dirty = true;  // Bullet only regravitates awake bodies
    }
    for (auto& entry : world.colliders) world.sync_collider(*entry);
    world.owners_stale = false;
    for (auto& body : world.bodies) world.sync_body(*body);
    world.dynamics.stepSimulation(dt_s, 0);  // no substeps: exactly one step of dt_s
    for (auto& body : world.bodies) world.write_back(*body);
    world.note_body_bounds();
    for (auto& entry : world.colliders)
        if (!entry->settled) world.sync_probe(*entry);
    world.collect_overlaps(events);
    world.collect_contacts(dt_s, events);
}
