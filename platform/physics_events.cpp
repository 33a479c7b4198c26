// Events of a step, collected after the solver has run: trigger pairs from the probe world, which
// holds one object per active collider at its world placement and only answers which pairs with a
// trigger on at least one side touch; and solid contacts that began, from the dynamics world.
//
// Trigger pairs:
//  - A trigger collider (the volume) and another collider, trigger or solid, make a pair while
//    they touch, if at least one of them belongs to a rigid body (kinematic or dynamic); two
//    colliders without a body never do, nor two colliders of the same body. Two triggers make a
//    pair in each direction, each with its own volume.
//  - The volume's object hears enter, stay (each step) and leave for each collider of the other
//    side, so it sees every tag of a many-collider bus.
//  - The other side hears of the volume through its body's object, once per volume however many
//    of the body's colliders touch it: enter when the first one touches, leave when the last one
//    lets go. A solid collider without a body hears through its own object. A trigger on the
//    other side hears as the volume of the reverse pair instead.
//  - A collider switched off, or on an object hidden, ends its pairs at the next step without
//    telling its own side: the behaviours that switched it off already know. The far side hears a
//    leave, as if the collider had moved away. Shown or switched on again inside, it enters anew.
//  - A destroyed object's pairs end with no leave on either side.
#include <algorithm>

#include "platform/physics_internal.h"

using namespace physics_detail;

namespace {
// Bullet drops a compound part's contact points as soon as the part's bare bounds stop overlapping
// the other side, which a rolling or rocking body does for a step now and then. A pair has to
// stay apart this long before touching again counts as a new contact.
constexpr float kContactGrace_s = 0.1f;
// Broadphase groups in the probe world: solids are only ever paired with triggers.
constexpr int kTriggerGroup = 1;
constexpr int kSolidGroup = 2;

bool is_touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0.0f) return true;
    return false;
}

// The key that counts all colliders of one body as one listener.
uint64_t listener_of(const ColliderEntry& entry) { return entry.owner ? entry.owner->serial : entry.serial; }

bool both_alive(const Overlap& pair) {
    const SceneObject* volume = pair.volume.object();
    const SceneObject* other = pair.other.object();
    return volume && other && !volume->is_destroyed() && !other->is_destroyed();
}

bool key_less(const Overlap& a, const Overlap& b) {
    return a.volume_serial != b.volume_serial ? a.volume_serial < b.volume_serial : a.listener_serial < b.listener_serial;
}

bool is_on(const Ref<Collider>& side) {
    const Collider* collider = side.get();
    return collider && collider->is_active();
}

// Enter for keys only in `now`, stay for keys in both, leave for keys only in `before` whose two
// sides still exist and whose hearing side is still on. Both lists are sorted with one entry per
// key, so the events come in serial order.
void emit_changes(const std::vector<Overlap>& before, const std::vector<Overlap>& now, PhysicsEvent::Hearer hearer,
                  std::vector<PhysicsEvent>& events) {
    using Type = PhysicsEvent::Type;
    const bool volume_hears = hearer == PhysicsEvent::Hearer::volume_side;
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && key_less(before[i], now[j]))) {
            const Overlap& gone = before[i];
            if (both_alive(gone) && is_on(volume_hears ? gone.volume : gone.other))
                events.push_back({Type::trigger_leave, gone.volume, gone.other, hearer});
            ++i;
        } else if (i == before.size() || key_less(now[j], before[i])) {
            events.push_back({Type::trigger_enter, now[j].volume, now[j].other, hearer});
            ++j;
        } else {
            events.push_back({Type::trigger_stay, now[j].volume, now[j].other, hearer});
            ++i, ++j;
        }
    }
}

void sort_unique(std::vector<Overlap>& heard) {
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end(), [](const Overlap& a, const Overlap& b) { return a.same_key(b); }),
                heard.end());
}

// Bullet keeps a pair's contact points from step to step and drops one only once it drifts apart
// along its normal or off sideways, trusting the broadphase to end pairs whose bounds part. But
// that broadphase ends parted pairs a few at a time, and only in a step where something moved, and
// a collider put elsewhere by placement can pass right through a volume along a point's normal,
// leaving points that read ever deeper inside. A pair with a side awake is therefore tested afresh
// each step; one where both sides sleep keeps the answer of its last test.
void forget_awake_points(btCollisionDispatcher& dispatcher) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getBody0()->isActive() || manifold.getBody1()->isActive()) manifold.clearManifold();
    }
}

bool is_known(const std::vector<Contact>& contacts, const SerialPair& key) {
    return std::binary_search(contacts.begin(), contacts.end(), Contact{key},
                              [](const Contact& a, const Contact& b) { return a.key < b.key; });
}
}  // namespace

bool ProbePairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const ColliderEntry* first = entry_at(static_cast<const btCollisionObject*>(a->m_clientObject), -1);
    const ColliderEntry* second = entry_at(static_cast<const btCollisionObject*>(b->m_clientObject), -1);
    return first && second && first->owner != second->owner;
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
        entry.settled = entry.quiet;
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

void PhysicsWorld::Impl::collect_overlaps(std::vector<PhysicsEvent>& events) {
    forget_awake_points(probe_dispatcher);
    probes.performDiscreteCollisionDetection();
    std::vector<Overlap> volume_now, other_now;
    const auto add_pair = [&](const ColliderEntry& volume, const ColliderEntry& other) {
        const Ref<Collider> volume_ref(volume.collider), other_ref(other.collider);
        volume_now.push_back({volume.serial, other.serial, other.serial, volume_ref, other_ref});
        if (!other.key.trigger) other_now.push_back({volume.serial, listener_of(other), other.serial, volume_ref, other_ref});
    };
    for (int i = 0; i < probe_dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *probe_dispatcher.getManifoldByIndexInternal(i);
        if (!is_touching(manifold)) continue;
        const ColliderEntry& a = *entry_at(manifold.getBody0(), -1);
        const ColliderEntry& b = *entry_at(manifold.getBody1(), -1);
        if (a.owner == b.owner) continue;  // the same body, or no body on either side
        if (a.key.trigger) add_pair(a, b);
        if (b.key.trigger) add_pair(b, a);
    }
    sort_unique(volume_now);
    sort_unique(other_now);
    emit_changes(volume_heard, volume_now, PhysicsEvent::Hearer::volume_side, events);
    emit_changes(other_heard, other_now, PhysicsEvent::Hearer::other_side, events);
    volume_heard = std::move(volume_now);
    other_heard = std::move(other_now);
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
