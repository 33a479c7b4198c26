// Events of a step, collected after the solver has run: trigger pairs from the probe world, which
// holds one object per active collider at its world placement and only answers which pairs with a
// trigger on at least one side touch; and solid contacts that began, from the dynamics world.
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

bool is_known(const std::vector<Contact>& contacts, const SerialPair& key) {
    return std::binary_search(contacts.begin(), contacts.end(), Contact{key},
                              [](const Contact& a, const Contact& b) { return a.key < b.key; });
}
}  // namespace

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
