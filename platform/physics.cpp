// The physics world on Bullet. Two Bullet worlds side by side:
//  - the dynamics world holds the solid colliders: each static one as a fixed object, the
//    colliders of each rigid body as one compound shape;
//  - the probe world holds one object per active collider, trigger or solid, at its current world
//    placement; it only answers which pairs with a trigger on at least one side touch.
// A step, in order:
//  1. colliders: shape and owning-body checks; static ones follow their placement
//  2. bodies: compounds rebuilt when their collider set changed, kinematic bodies follow their
//     placement, dynamic ones jump to a placement game code gave them, pending pushes go in
//  3. one solver step of exactly dt
//  4. dynamic bodies write their placement back; velocities are read back
//  5. probes follow placements; touching trigger pairs are diffed against the last step
//  6. solid contact pairs that began this step become collision_start events
// Bullet's frame is used as it is: coordinates and quaternions pass straight through.
#include "platform/physics.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "platform/log.h"

namespace {
constexpr float kMinExtent_m = 0.001f;
constexpr float kBoxMargin_m = 0.04f;
constexpr float kMinMass_kg = 0.001f;
// Bullet's own thresholds would put a bus coasting at walking pace to sleep.
constexpr float kSleepLinear_mps = 0.1f;
constexpr float kSleepAngular_radps = 0.1f;
// Bullet drops a compound part's contact points as soon as the part's bare bounds stop overlapping
// the other side, which a rolling or rocking body does for a step now and then. A pair has to
// stay apart this long before touching again counts as a new contact.
constexpr float kContactGrace_s = 0.1f;
// Both worlds sort bounds along the axes (sweep and prune): a scene is mostly static, and only the
// few objects that move pay. That broadphase has a fixed size: a world of 20 km and, per world,
// this many objects (16 times a full scene).
constexpr float kWorldHalfSize_m = 10000.0f;
constexpr unsigned kMaxObjectsPerWorld = 16384;
// Broadphase groups in the probe world: solids are only ever paired with triggers.
constexpr int kTriggerGroup = 1;
constexpr int kSolidGroup = 2;
// A Bullet object's user index says what its user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;

btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
btTransform to_bt(Quat rotation, Vec3 position) { return btTransform(to_bt(rotation), to_bt(position)); }
Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat from_bt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// What a collider's Bullet shape was made from; any change makes a new shape.
struct ShapeKey {
    ColliderShape shape = ColliderShape::box;
    Vec3 size{0.0f};
    Vec3 centre{0.0f};
    Vec3 scale{0.0f};  // the object's world scale
    bool trigger = false;
};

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

// The world placement of a collider's shape: its object's placement moved by the scaled centre.
btTransform shape_placement(const Collider& collider, const ShapeKey& key) {
    const SceneObject& object = collider.object();
    const Quat rotation = object.rotation();
    return to_bt(rotation, object.position() + rotation * (key.centre * key.scale));
}

struct BodyEntry;

struct ColliderEntry {
    Collider* collider = nullptr;  // null once removed
    uint64_t serial = 0;           // order of adding; orders events
    BodyEntry* owner = nullptr;    // the nearest body, or null for a static collider
    bool owner_known = false;
    bool active = false;
    uint64_t version = ~0ull;        // placement version seen before the last solver step
    uint64_t probe_version = ~0ull;  // placement version the probe stands at
    ShapeKey key;
    std::shared_ptr<btCollisionShape> shape;
    btCollisionObject probe;  // in the probe world while active
    btCollisionObject fixed;  // in the dynamics world while active, solid and static
    bool probe_in_world = false;
    bool fixed_in_world = false;
};

struct BodyEntry {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::shared_ptr<btCollisionShape>> part_shapes;  // alive while the compound uses them
    std::vector<ColliderEntry*> parts;  // by compound child index; null once removed
    std::vector<ColliderEntry*> owned;  // every collider this is the nearest body of, by serial
    bool dirty = true;                  // the compound and mass properties need building
    bool kinematic = false;             // as built
    bool gravity = true;
    float mass_kg = 0.0f;
    Vec3 centre_offset{0.0f};  // object origin to centre of mass, in the object's rotated frame
    uint64_t version = ~0ull;  // placement version after the last write or read
};

const ColliderEntry* entry_at(const btCollisionObject* object, int child) {
    if (object->getUserIndex() == kColliderObject) return static_cast<const ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    return child >= 0 && child < static_cast<int>(body->parts.size()) ? body->parts[child] : nullptr;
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

bool is_touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0.0f) return true;
    return false;
}

void set_sleeping(btCollisionObject& object, bool sleeping) {
    const int state = sleeping ? ISLAND_SLEEPING : ACTIVE_TAG;
    if (object.getActivationState() != state) object.forceActivationState(state);
}

struct Overlap {
    uint64_t volume_serial;
    uint64_t other_serial;
    Ref<Collider> volume;
    Ref<Collider> other;
    bool operator<(const Overlap& o) const {
        return volume_serial != o.volume_serial ? volume_serial < o.volume_serial : other_serial < o.other_serial;
    }
};

Overlap make_overlap(const ColliderEntry& volume, const ColliderEntry& other) {
    return {volume.serial, other.serial, Ref<Collider>(volume.collider), Ref<Collider>(other.collider)};
}

bool both_alive(const Overlap& pair) {
    const SceneObject* volume = pair.volume.object();
    const SceneObject* other = pair.other.object();
    return volume && other && !volume->is_destroyed() && !other->is_destroyed();
}

// Enter for pairs only in `now`, stay for pairs in both, leave for pairs only in `before` whose
// two sides still exist. Both lists are sorted, so the events come in serial order.
void emit_overlap_changes(const std::vector<Overlap>& before, const std::vector<Overlap>& now,
                          std::vector<PhysicsEvent>& events) {
    using Type = PhysicsEvent::Type;
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i] < now[j])) {
            if (both_alive(before[i])) events.push_back({Type::trigger_leave, before[i].volume, before[i].other});
            ++i;
        } else if (i == before.size() || now[j] < before[i]) {
            events.push_back({Type::trigger_enter, now[j].volume, now[j].other});
            ++j;
        } else {
            events.push_back({Type::trigger_stay, now[j].volume, now[j].other});
            ++i, ++j;
        }
    }
}

using SerialPair = std::pair<uint64_t, uint64_t>;

struct Contact {
    SerialPair key;
    float apart_s = 0.0f;  // how long Bullet has held no point for the pair
};

bool is_known(const std::vector<Contact>& contacts, const SerialPair& key) {
    return std::binary_search(contacts.begin(), contacts.end(), Contact{key},
                              [](const Contact& a, const Contact& b) { return a.key < b.key; });
}

using Touch = std::pair<SerialPair, std::pair<Collider*, Collider*>>;

// Skips the ignored body and colliders switched off since the last step.
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignored)
        : ClosestRayResultCallback(from, to), ignored(ignored) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != ignored && ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* entry = entry_at(result.m_collisionObject, child);
        if (!entry || !entry->collider || !entry->collider->is_active()) return m_closestHitFraction;
        hit = entry->collider;
        return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
    }
    const btCollisionObject* ignored;
    Collider* hit = nullptr;
};
}  // namespace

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

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    bt32BitAxisSweep3 broadphase{btVector3(-kWorldHalfSize_m, -kWorldHalfSize_m, -kWorldHalfSize_m),
                                 btVector3(kWorldHalfSize_m, kWorldHalfSize_m, kWorldHalfSize_m), kMaxObjectsPerWorld};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btCollisionDispatcher probe_dispatcher{&config};
    // No ray accelerator: rays are only cast in the dynamics world.
    bt32BitAxisSweep3 probe_broadphase{btVector3(-kWorldHalfSize_m, -kWorldHalfSize_m, -kWorldHalfSize_m),
                                       btVector3(kWorldHalfSize_m, kWorldHalfSize_m, kWorldHalfSize_m),
                                       kMaxObjectsPerWorld, nullptr, true};
    btCollisionWorld probes{&probe_dispatcher, &probe_broadphase, &config};
    btEmptyShape empty_shape;  // for a body with no active solid collider

    uint64_t next_serial = 1;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // in order of adding
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // in order of adding
    std::unordered_map<const Collider*, ColliderEntry*> collider_entries;
    std::unordered_map<const RigidBody*, BodyEntry*> body_entries;
    bool owners_stale = false;  // a body came or went, so any collider may have a new owner
    bool has_removed = false;
    bool told_full = false;
    Vec3 applied_gravity{0.0f};
    std::vector<Overlap> overlaps;     // touching trigger pairs of the last step, sorted
    std::vector<Contact> contacts;  // solid pairs touching or lately touching, sorted

    BodyEntry* find_body(const RigidBody* body) const;
    bool has_room(const btCollisionWorld& world);
    void set_owner(ColliderEntry& entry, BodyEntry* owner);
    void take_out(ColliderEntry& entry);
    void sync_collider(ColliderEntry& entry);
    void sync_fixed(ColliderEntry& entry, bool moved);
    void sync_body(BodyEntry& body);
    std::unique_ptr<btCompoundShape> build_compound(BodyEntry& body, Vec3 position, Quat rotation);
    void rebuild(BodyEntry& body);
    void configure(BodyEntry& body, bool was_kinematic);
    void apply_pending(BodyEntry& body);
    void write_back(BodyEntry& body);
    void sync_probe(ColliderEntry& entry);
    void collect_overlaps(std::vector<PhysicsEvent>& events);
    std::vector<Touch> touching_pairs() const;
    void collect_contacts(float dt_s, std::vector<PhysicsEvent>& events);
};

PhysicsWorld::Impl::Impl() {
    // Only objects that moved get their bounds refreshed; this world marks which ones did.
    dynamics.setForceUpdateAllAabbs(false);
    probes.setForceUpdateAllAabbs(false);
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
// also the moment to look for a new owning body.
void PhysicsWorld::Impl::sync_collider(ColliderEntry& entry) {
    Collider& collider = *entry.collider;
    SceneObject& object = collider.object();
    const uint64_t version = object.placement_version();
    const bool moved = version != entry.version;
    entry.version = version;
    if (moved || !entry.owner_known || owners_stale) set_owner(entry, find_body(collider.attached_body()));
    const ShapeKey& key = entry.key;
    bool reshaped = !entry.shape || collider.shape != key.shape || collider.is_trigger != key.trigger ||
                    collider.size != key.size || collider.centre != key.centre;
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
    entry.active = active;
    sync_fixed(entry, moved);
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

// Step 4 for one body. A sleeping body has not moved, so its object is left alone.
void PhysicsWorld::Impl::write_back(BodyEntry& body) {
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

// Step 5 for one collider. Probes that did not move sleep: Bullet then keeps the result of a
// pair where neither side moved instead of testing it again.
void PhysicsWorld::Impl::sync_probe(ColliderEntry& entry) {
    if (!entry.active) {
        if (entry.probe_in_world) probes.removeCollisionObject(&entry.probe);
        entry.probe_in_world = false;
        return;
    }
    // Only bodies write placements during a step; a static collider stands where it stood before.
    const uint64_t version = entry.owner ? entry.collider->object().placement_version() : entry.version;
    if (entry.probe_in_world && version == entry.probe_version) {
        set_sleeping(entry.probe, true);
        return;
    }
    entry.probe.setWorldTransform(shape_placement(*entry.collider, entry.key));
    entry.probe_version = version;
    set_sleeping(entry.probe, false);
    if (entry.probe_in_world || !has_room(probes)) return;
    const bool trigger = entry.key.trigger;
    probes.addCollisionObject(&entry.probe, trigger ? kTriggerGroup : kSolidGroup,
                              trigger ? kTriggerGroup | kSolidGroup : kTriggerGroup);
    entry.probe_in_world = true;
}

// Colliders of one body never trigger each other.
void PhysicsWorld::Impl::collect_overlaps(std::vector<PhysicsEvent>& events) {
    probes.performDiscreteCollisionDetection();
    std::vector<Overlap> now;
    for (int i = 0; i < probe_dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *probe_dispatcher.getManifoldByIndexInternal(i);
        if (!is_touching(manifold)) continue;
        const ColliderEntry& a = *entry_at(manifold.getBody0(), -1);
        const ColliderEntry& b = *entry_at(manifold.getBody1(), -1);
        if (a.owner && a.owner == b.owner) continue;
        if (a.key.trigger) now.push_back(make_overlap(a, b));
        if (b.key.trigger) now.push_back(make_overlap(b, a));
    }
    std::sort(now.begin(), now.end());
    emit_overlap_changes(overlaps, now, events);
    overlaps = std::move(now);
}

// A pair starts touching at a contact point at or below zero distance and keeps touching while
// Bullet keeps any point for it, so a resting contact does not start again on every jitter.
std::vector<Touch> PhysicsWorld::Impl::touching_pairs() const {
    std::vector<Touch> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            const ColliderEntry* a = entry_at(manifold.getBody0(), point.m_index0);
            const ColliderEntry* b = entry_at(manifold.getBody1(), point.m_index1);
            if (!a || !b || !a->collider || !b->collider || a == b) continue;
            if (a->serial > b->serial) std::swap(a, b);
            const SerialPair key{a->serial, b->serial};
            if (point.getDistance() > 0.0f && !is_known(contacts, key)) continue;
            now.push_back({key, {a->collider, b->collider}});
        }
    }
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.first < y.first; });
    now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.first == y.first; }),
              now.end());
    return now;
}

void PhysicsWorld::Impl::collect_contacts(float dt_s, std::vector<PhysicsEvent>& events) {
    const std::vector<Touch> now = touching_pairs();
    std::vector<Contact> next;
    size_t i = 0;
    for (const auto& [key, sides] : now) {
        for (; i < contacts.size() && contacts[i].key < key; ++i)
            if (contacts[i].apart_s + dt_s < kContactGrace_s) next.push_back({contacts[i].key, contacts[i].apart_s + dt_s});
        if (i < contacts.size() && contacts[i].key == key) ++i;
        else events.push_back({PhysicsEvent::Type::collision_start, Ref<Collider>(sides.first), Ref<Collider>(sides.second)});
        next.push_back({key, 0.0f});
    }
    for (; i < contacts.size(); ++i)
        if (contacts[i].apart_s + dt_s < kContactGrace_s) next.push_back({contacts[i].key, contacts[i].apart_s + dt_s});
    contacts = std::move(next);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->dynamics.setGravity(to_bt(gravity));
    impl_->applied_gravity = gravity;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& collider) {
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
    if (impl_->body_entries.count(&body)) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    impl_->body_entries[&body] = entry.get();
    impl_->bodies.push_back(std::move(entry));
    impl_->owners_stale = true;
}

// The entry itself goes at the start of the next step; its pairs end silently, as the
// collider's object is gone by then.
void PhysicsWorld::remove(Collider& collider) {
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
    for (auto& entry : world.colliders) world.sync_probe(*entry);
    world.collect_overlaps(events);
    world.collect_contacts(dt_s, events);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 from, Vec3 direction, float max_distance_m,
                                                const RigidBody* ignore_body) const {
    const float length = glm::length(direction);
    if (length <= 1e-6f || !(max_distance_m > 0.0f)) return std::nullopt;
    const btVector3 start = to_bt(from);
    const btVector3 end = to_bt(from + direction * (max_distance_m / length));
    const BodyEntry* ignored = impl_->find_body(ignore_body);
    SolidRayCallback callback(start, end, ignored && ignored->rigid ? ignored->rigid.get() : nullptr);
    impl_->dynamics.rayTest(start, end, callback);
    if (!callback.hasHit() || !callback.hit) return std::nullopt;
    return RaycastHit{from_bt(callback.m_hitPointWorld), normalised(from_bt(callback.m_hitNormalWorld)),
                      callback.m_closestHitFraction * max_distance_m, callback.hit};
}
