/*
 * Answers whether a moving vehicle will overlap the lane ahead of a car, seen from above. A
 * vehicle is first reduced to a rectangle in its own frame; that rectangle is then moved on,
 * turned into the car's frame and tested against the lane. Throughout, a Vec2 holds x and z, so
 * its y is the distance along, not height.
 */
#include "missions/give_way.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics.h"
#include "platform/scene_object.h"

Footprint measure_footprint(const SceneObject& vehicle) {
    // Starts inside out, so the first corner sets both bounds.
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    std::vector<const SceneObject*> stack{&vehicle};
    while (!stack.empty()) {
        const SceneObject* part = stack.back();
        stack.pop_back();
        for (const Collider* collider : part->get_all<Collider>()) {
            // Trigger volumes have no solid body to hit and would only swell the outline.
            if (collider->is_trigger) continue;
            for (float sx : {-0.5f, 0.5f})
                for (float sz : {-0.5f, 0.5f}) {
                    const Vec3 corner = collider->centre + Vec3(collider->size.x * sx, 0.0f, collider->size.z * sz);
                    // From the part's frame to the world and back into the vehicle's, so a child's
                    // own offset and turn are counted.
                    const Vec3 local = vehicle.inverse_transform_point(part->transform_point(corner));
                    low = glm::min(low, Vec2(local.x, local.z));
                    high = glm::max(high, Vec2(local.x, local.z));
                }
        }
        for (const SceneObject* child : part->children()) stack.push_back(child);
    }
    // Still inside out means no solid collider was found; the result is then a single point at the
    // vehicle's origin.
    if (low.x > high.x) return {};
    // Bounds (-1, -4) and (1, 6) give centre (0, 1) and half size (1, 5).
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

namespace {
// Separating axes in 2D: the lane's box is axis-aligned in the car's frame; the vehicle's box is
// turned. Neither box's axes separating them means they overlap.
bool boxes_overlap(Vec2 lane_low, Vec2 lane_high, const std::array<Vec2, 4>& corners) {
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (Vec2 c : corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    // The lane's two axes. The comparisons are strict, so boxes that just touch count as
    // overlapping.
    if (high.x < lane_low.x || low.x > lane_high.x || high.y < lane_low.y || low.y > lane_high.y) return false;
    const std::array<Vec2, 4> lane{lane_low, {lane_high.x, lane_low.y}, lane_high, {lane_low.x, lane_high.y}};
    // Two neighbouring edges are enough, as the opposite ones are parallel. The axis needs no
    // normalising because both boxes are projected on the same one; an edge of zero length
    // projects everything to 0 and separates nothing.
    for (int edge = 0; edge < 2; ++edge) {
        const Vec2 axis = corners[edge + 1] - corners[edge];
        float own_low = std::numeric_limits<float>::max(), own_high = std::numeric_limits<float>::lowest();
        for (Vec2 c : corners) {
            own_low = std::min(own_low, glm::dot(c, axis));
            own_high = std::max(own_high, glm::dot(c, axis));
        }
        float lane_min = std::numeric_limits<float>::max(), lane_max = std::numeric_limits<float>::lowest();
        for (Vec2 c : lane) {
            lane_min = std::min(lane_min, glm::dot(c, axis));
            lane_max = std::max(lane_max, glm::dot(c, axis));
        }
        if (own_high < lane_min || own_low > lane_max) return false;
    }
    return true;
}
}  // namespace

bool is_in_lane_ahead(const SceneObject& car, const LaneAhead& lane, const SceneObject& vehicle,
                      const Footprint& footprint, Vec3 velocity, float after_s) {
    // A world-space offset: 10 m/s for 0.5 s moves the outline 5 m. The vehicle keeps its present
    // heading, and only the place reached is tested, not the way there.
    const Vec3 shift = velocity * after_s;
    std::array<Vec2, 4> corners;
    // The corners go round the outline in order. boxes_overlap takes its axes from the first
    // three, and a crossed order would hand it a diagonal.
    const Vec2 signs[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 at = footprint.centre_m + footprint.half_m * signs[i];
        const Vec3 local = car.inverse_transform_point(vehicle.transform_point({at.x, 0.0f, at.y}) + shift);
        corners[static_cast<size_t>(i)] = {local.x, local.z};
    }
    return boxes_overlap({-lane.half_width_m, lane.front_m}, {lane.half_width_m, lane.front_m + lane.reach_m}, corners);
}
