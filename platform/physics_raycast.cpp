// Rays through the dynamics world. Bullet finds the objects whose bounds the ray crosses and
// measures their spheres, capsules and cylinders; boxes are measured here, exactly: Bullet's own
// ray test against a box drifts by centimetres on a ground slab a few hundred metres across and
// misses a long one outright, which would shake a suspension resting on it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics_internal.h"

using namespace physics_detail;

namespace {

struct BoxEntry {
    float fraction;  // of the way from the ray's start to its end
    btVector3 normal;
};

// Where the segment from `start` to `end` enters a box of half extents `half` standing at
// `placement`, and the world normal of the face it enters by. Nothing when it misses the box or
// starts inside it: like Bullet's rays, it does not see a solid from within.
std::optional<BoxEntry> enter_box(const btTransform& placement, const btVector3& half, const btVector3& start,
                                  const btVector3& end) {
    const btVector3 from = placement.invXform(start);
    const btVector3 delta = placement.getBasis().transpose() * (end - start);
    float enter = 0.0f, leave = 1.0f;
    int entry_axis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(delta[axis]) < 1e-9f) {
            if (std::abs(from[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        float near_t = (-half[axis] - from[axis]) / delta[axis];
        float far_t = (half[axis] - from[axis]) / delta[axis];
        if (near_t > far_t) std::swap(near_t, far_t);
        if (near_t > enter) {
            enter = near_t;
            entry_axis = axis;
        }
        leave = std::min(leave, far_t);
        if (enter > leave) return std::nullopt;
    }
    if (entry_axis < 0) return std::nullopt;
    btVector3 normal(0.0f, 0.0f, 0.0f);
    normal[entry_axis] = delta[entry_axis] > 0.0f ? -1.0f : 1.0f;
    return BoxEntry{enter, placement.getBasis() * normal};
}

bool is_box(const btCollisionShape& shape) { return shape.getShapeType() == BOX_SHAPE_PROXYTYPE; }

// Whether part `child` of the object's compound, or else the object's own shape, is a box.
bool is_box_at(const btCollisionObject& object, int child) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (child < 0 || shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return is_box(shape);
    return is_box(*static_cast<const btCompoundShape&>(shape).getChildShape(child));
}

bool is_live(const ColliderEntry* entry) { return entry && entry->collider && entry->collider->is_active(); }

// Skips the ignored body and colliders switched off since the last step. Boxes, on their own or
// in a body's compound, are measured as the broadphase offers them; Bullet measures the rest.
struct SolidRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SolidRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignored)
        : ClosestRayResultCallback(from, to), ignored(ignored) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == ignored || !ClosestRayResultCallback::needsCollision(proxy)) return false;
        return !measure_boxes(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* entry = entry_at(result.m_collisionObject, child);
        if (!is_live(entry) || is_box_at(*result.m_collisionObject, child)) return m_closestHitFraction;
        hit = entry->collider;
        return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
    }

    // True when the object holds nothing but boxes, so Bullet need not look at it.
    bool measure_boxes(const btCollisionObject& object) const {
        const btCollisionShape& shape = *object.getCollisionShape();
        if (is_box(shape)) {
            measure(object, -1, shape, object.getWorldTransform());
            return true;
        }
        if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        bool only_boxes = true;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape& part = *compound.getChildShape(i);
            if (is_box(part)) measure(object, i, part, object.getWorldTransform() * compound.getChildTransform(i));
            else only_boxes = false;
        }
        return only_boxes;
    }

    void measure(const btCollisionObject& object, int child, const btCollisionShape& box,
                 const btTransform& placement) const {
        const ColliderEntry* entry = entry_at(&object, child);
        if (!is_live(entry)) return;
        const btVector3 half = static_cast<const btBoxShape&>(box).getHalfExtentsWithMargin();
        const auto entered = enter_box(placement, half, m_rayFromWorld, m_rayToWorld);
        if (!entered || entered->fraction >= box_fraction) return;
        box_fraction = entered->fraction;
        box_normal = entered->normal;
        box_hit = entry->collider;
    }

    const btCollisionObject* ignored;
    Collider* hit = nullptr;  // Bullet's closest, at m_closestHitFraction
    // The closest box; needsCollision is a const query, so what it measures is kept aside.
    mutable float box_fraction = 1.0f;
    mutable btVector3 box_normal{0.0f, 1.0f, 0.0f};
    mutable Collider* box_hit = nullptr;
};

constexpr float kBoundsSlack_m = 0.05f;

// Whether two boxes overlap, the second grown as crosses_bounds grows it: a quick test first.
bool overlaps(const BodyBounds& a, const BodyBounds& b) {
    for (int axis = 0; axis < 3; ++axis)
        if (a.max[axis] < b.min[axis] - kBoundsSlack_m || a.min[axis] > b.max[axis] + kBoundsSlack_m) return false;
    return true;
}

// Whether the segment crosses the box, grown a little so rounding never hides a body a ray would hit.
bool crosses_bounds(const btVector3& start, const btVector3& end, const BodyBounds& bounds) {
    const btVector3 delta = end - start;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = bounds.min[axis] - kBoundsSlack_m, high = bounds.max[axis] + kBoundsSlack_m;
        if (std::abs(delta[axis]) < 1e-9f) {
            if (start[axis] < low || start[axis] > high) return false;
            continue;
        }
        float near_t = (low - start[axis]) / delta[axis];
        float far_t = (high - start[axis]) / delta[axis];
        if (near_t > far_t) std::swap(near_t, far_t);
        enter = std::max(enter, near_t);
        leave = std::min(leave, far_t);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast_to_body(Vec3 from, Vec3 direction, float max_distance_m,
                                                        const RigidBody* ignore_body) const {
    const float length = glm::length(direction);
    if (!impl_ || length <= 1e-6f || !(max_distance_m > 0.0f)) return std::nullopt;
    const btVector3 start = to_bt(from);
    const btVector3 end = to_bt(from + direction / length * max_distance_m);
    const BodyEntry* ignored = impl_->find_body(ignore_body);
    BodyBounds span{nullptr, start, start};  // the segment's own box
    span.min.setMin(end);
    span.max.setMax(end);
    const bool may_hit = std::any_of(impl_->body_bounds.begin(), impl_->body_bounds.end(), [&](const BodyBounds& bounds) {
        return bounds.body != ignored && overlaps(span, bounds) && crosses_bounds(start, end, bounds);
    });
    if (!may_hit) return std::nullopt;
    auto hit = raycast(from, direction, max_distance_m, ignore_body);
    if (!hit || !hit->collider) return std::nullopt;
    const RigidBody* body = hit->collider->attached_body();
    return body && body != ignore_body ? hit : std::nullopt;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 from, Vec3 direction, float max_distance_m,
                                                const RigidBody* ignore_body) const {
    const float length = glm::length(direction);
    if (!impl_ || length <= 1e-6f || !(max_distance_m > 0.0f)) return std::nullopt;
    const Vec3 unit = direction / length;
    const btVector3 start = to_bt(from);
    const btVector3 end = to_bt(from + unit * max_distance_m);
    const BodyEntry* ignored = impl_->find_body(ignore_body);
    SolidRayCallback callback(start, end, ignored && ignored->rigid ? ignored->rigid.get() : nullptr);
    impl_->dynamics.rayTest(start, end, callback);
    const bool bullet_closer = callback.hit && callback.m_closestHitFraction < callback.box_fraction;
    if (!bullet_closer && !callback.box_hit) return std::nullopt;
    const float fraction = bullet_closer ? callback.m_closestHitFraction : callback.box_fraction;
    const btVector3& normal = bullet_closer ? callback.m_hitNormalWorld : callback.box_normal;
    const float distance_m = fraction * max_distance_m;
    return RaycastHit{from + unit * distance_m, normalised(from_bt(normal)), distance_m,
                      bullet_closer ? callback.hit : callback.box_hit};
}
