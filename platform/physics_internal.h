#pragma once
// What the physics world's files share: the bookkeeping each collider and body keeps beside its
// Bullet objects, and the world itself. Included only by platform/physics*.cpp.
//  - physics.cpp: the components, colliders and bodies kept in step with their objects, the step
//  - physics_events.cpp: the probe world's trigger pairs and the solid contacts that start
//  - physics_raycast.cpp: rays, with boxes measured exactly
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"

namespace physics_detail {

// Both worlds sort bounds along the axes (sweep and prune): a scene is mostly static, and only the
// few objects that move pay. That broadphase has a fixed size: a world of 20 km and, per world,
// this many objects (16 times a full scene).
inline constexpr float kWorldHalfSize_m = 10000.0f;
inline constexpr unsigned kMaxObjectsPerWorld = 16384;
// A Bullet object's user index says what its user pointer is.
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(Quat rotation, Vec3 position) { return btTransform(to_bt(rotation), to_bt(position)); }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat from_bt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// What a collider's Bullet shape was made from; any change makes a new shape.
struct ShapeKey {
    ColliderShape shape = ColliderShape::box;
    Vec3 size{0.0f};
    Vec3 centre{0.0f};
    Vec3 scale{0.0f};  // the object's world scale
    bool trigger = false;
};

// The world placement of a collider's shape: its object's placement moved by the scaled centre.
btTransform shape_placement(const Collider& collider, const ShapeKey& key);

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
    // A static collider whose step found nothing to change (`quiet`); once its probe was left
    // asleep too it is `settled`, and later steps skip it for as long as it stays as it is.
    bool quiet = false;
    bool settled = false;
};

struct BodyEntry {
    RigidBody* body = nullptr;
    uint64_t serial = 0;  // from the same counter as colliders' serials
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

// The collider behind a Bullet object; for a body, behind part `child` of its compound.
const ColliderEntry* entry_at(const btCollisionObject* object, int child);

void set_sleeping(btCollisionObject& object, bool sleeping);

// Who hears of a touching trigger pair: the volume's object about one collider of the other side
// (`listener_serial` is that collider's serial), or the other side about the volume, through its
// body when it has one (`listener_serial` is the body's serial, so all its colliders count once).
// `other` is the other side's collider; for a body, the first of its colliders in the volume.
struct Overlap {
    uint64_t volume_serial;
    uint64_t listener_serial;
    uint64_t other_serial;
    Ref<Collider> volume;
    Ref<Collider> other;
    bool same_key(const Overlap& o) const {
        return volume_serial == o.volume_serial && listener_serial == o.listener_serial;
    }
    bool operator<(const Overlap& o) const {
        if (volume_serial != o.volume_serial) return volume_serial < o.volume_serial;
        if (listener_serial != o.listener_serial) return listener_serial < o.listener_serial;
        return other_serial < o.other_serial;
    }
};

// The probe world pairs no two colliders of one body and no two without a body: neither makes an
// event, and the still colliders of a level (coins on the road, walls on the ground) overlap a lot,
// so the pairs kept grow with what moves. A collider whose owning body changes is put in again.
struct ProbePairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Bullet keeps contact records and pair algorithms in pools it fills in full when the world is
// made; a level touches a few hundred at most, and past the pool Bullet takes them from the heap.
inline btDefaultCollisionConstructionInfo collision_pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

using SerialPair = std::pair<uint64_t, uint64_t>;

struct Contact {
    SerialPair key;
    float apart_s = 0.0f;  // how long Bullet has held no point for the pair
};

using Touch = std::pair<SerialPair, std::pair<Collider*, Collider*>>;

struct BodyBounds {
    const BodyEntry* body;  // compared only: the entry may be gone since
    btVector3 min;
    btVector3 max;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using BodyEntry = physics_detail::BodyEntry;
    using ColliderEntry = physics_detail::ColliderEntry;
    static constexpr float kWorldHalf_m = physics_detail::kWorldHalfSize_m;

    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config{physics_detail::collision_pools()};
    btCollisionDispatcher dispatcher{&config};
    bt32BitAxisSweep3 broadphase{btVector3(-kWorldHalf_m, -kWorldHalf_m, -kWorldHalf_m), btVector3(kWorldHalf_m, kWorldHalf_m, kWorldHalf_m),
                                 physics_detail::kMaxObjectsPerWorld};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btCollisionDispatcher probe_dispatcher{&config};
    // No ray accelerator: rays are only cast in the dynamics world.
    bt32BitAxisSweep3 probe_broadphase{btVector3(-kWorldHalf_m, -kWorldHalf_m, -kWorldHalf_m), btVector3(kWorldHalf_m, kWorldHalf_m, kWorldHalf_m),
                                       physics_detail::kMaxObjectsPerWorld, nullptr, true};
    btCollisionWorld probes{&probe_dispatcher, &probe_broadphase, &config};
    physics_detail::ProbePairFilter probe_filter;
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
    // What each side heard of the touching trigger pairs in the last step, sorted.
    std::vector<physics_detail::Overlap> volume_heard;
    std::vector<physics_detail::Overlap> other_heard;
    std::vector<physics_detail::Contact> contacts;  // solid pairs touching or lately touching, sorted
    // The bounds of each body in the dynamics world as the last step left it (rays see that world).
    std::vector<physics_detail::BodyBounds> body_bounds;

    // physics.cpp
    BodyEntry* find_body(const RigidBody* body) const;
    bool has_room(const btCollisionWorld& world);
    void set_owner(ColliderEntry& entry, BodyEntry* owner);
    void take_out(ColliderEntry& entry);
    void sync_collider(ColliderEntry& entry);
    void sync_fixed(ColliderEntry& entry, bool moved);
    void sync_body(BodyEntry& body);
    void park(BodyEntry& body);
    std::unique_ptr<btCompoundShape> build_compound(BodyEntry& body, Vec3 position, Quat rotation);
    void rebuild(BodyEntry& body);
    void configure(BodyEntry& body, bool was_kinematic);
    void apply_pending(BodyEntry& body);
    void write_back(BodyEntry& body);
    void note_body_bounds();
    // physics_events.cpp
    void sync_probe(ColliderEntry& entry);
    void collect_overlaps(std::vector<PhysicsEvent>& events);
    std::vector<physics_detail::Touch> touching_pairs() const;
    void collect_contacts(float dt_s, std::vector<PhysicsEvent>& events);
};
