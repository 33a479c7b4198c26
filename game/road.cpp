/*
 * Treats a road as a line of points on the ground, heights dropped, and converts between positions
 * and distances along it. The constructor records the distance at which each point lies; lookups
 * clamp a distance, find its segment and measure on from that start. `along_nearest` goes the
 * other way.
 */
#include "game/road.h"

#include <algorithm>
#include <cmath>

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

Road::Road(std::vector<Vec3> points, float width_m) : points_(std::move(points)), width_m_(width_m) {
    float along = 0.0f;
    for (size_t i = 0; i < points_.size(); ++i) {
        points_[i] = flat(points_[i]);
        if (i > 0) along += glm::length(points_[i] - points_[i - 1]);
        starts_m_.push_back(along);
    }
}

size_t Road::segment_at(float along_m) const {
    if (points_.size() < 2) return 0;
    // With starts 0, 10 and 25, a distance of 10 gives segment 1, and so does 40: a joint belongs
    // to the segment after it, and the last segment is the limit.
    size_t segment = 0;
    while (segment + 2 < points_.size() && starts_m_[segment + 1] <= along_m) ++segment;
    return segment;
}

Vec3 Road::point_at(float along_m) const {
    if (points_.empty()) return Vec3(0.0f);
    if (points_.size() == 1) return points_[0];
    along_m = std::clamp(along_m, 0.0f, length_m());
    const size_t segment = segment_at(along_m);
    return points_[segment] + direction_at(along_m) * (along_m - starts_m_[segment]);
}

Vec3 Road::direction_at(float along_m) const {
    if (points_.size() < 2) return kForward;
    const size_t segment = segment_at(std::clamp(along_m, 0.0f, length_m()));
    return normalised(points_[segment + 1] - points_[segment]);
}

Vec3 Road::right_at(float along_m) const {
    const Vec3 along = direction_at(along_m);
    // A road along +z gives +x here, so a positive offset in `lane_point` lies on that side.
    return {along.z, 0.0f, -along.x};
}

float Road::heading_deg_at(float along_m) const {
    const Vec3 along = direction_at(along_m);
    return glm::degrees(std::atan2(along.x, along.z));
}

Vec3 Road::lane_point(float along_m, float offset_m) const {
    return point_at(along_m) + right_at(along_m) * offset_m;
}

float Road::along_nearest(Vec3 point) const {
    point = flat(point);
    float best_along = 0.0f, best_distance = INFINITY;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec3 from = points_[i], span = points_[i + 1] - from;
        const float length = glm::length(span);
        // Repeated points give a zero length; t is then 0, which avoids dividing by zero.
        const float t = length > 0.0f ? std::clamp(glm::dot(point - from, span) / (length * length), 0.0f, 1.0f) : 0.0f;
        const float distance = glm::length(point - (from + span * t));
        if (distance < best_distance) {
            best_distance = distance;
            best_along = starts_m_[i] + t * length;
        }
    }
    return best_along;
}

float Road::distance_to(Vec3 point) const {
    if (points_.empty()) return INFINITY;
    // A one-point road works too: `along_nearest` finds no segment and gives 0, and `point_at`
    // returns that point.
    return glm::length(flat(point) - point_at(along_nearest(point)));
}
