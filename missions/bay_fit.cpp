#include "missions/bay_fit.h"

#include <cmath>

#include "platform/physics.h"
#include "platform/scene_object.h"

void BayFit::watch(const Collider& box) { box_ = box.object(); }

// The middle of the bus between the lines, and the bus along the bay either way round, not across
// it: what a driver looking at the paint calls "in the box".
bool BayFit::holds(const SceneObject& bay) const {
    if (outline_m.x <= 0.0f || outline_m.y <= 0.0f) return true;
    const SceneObject* object = box_.get();
    const Collider* box = object ? object->get<Collider>() : nullptr;
    if (!box) return false;
    const Vec3 middle = bay.inverse_transform_point(object->transform_point(box->centre));
    if (std::abs(middle.x) > outline_m.x * 0.5f || std::abs(middle.z) > outline_m.y * 0.5f) return false;
    const Vec3 along = glm::inverse(bay.rotation()) * object->forward();
    const float off_axis_deg = glm::degrees(std::atan2(std::abs(along.x), std::abs(along.z)));
    return off_axis_deg <= most_off_axis_deg;
}
