/*
 * Turns a stretch of road into a polyline for cars to drive, and measures along such polylines.
 * lane_path emits the start, a curve for each bend strictly inside the stretch, and the end; the
 * oncoming lane is that result reversed. The length and spot functions work on any polyline, so
 * cars can be spaced out and placed on it.
 */
#include "content/traffic_lanes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kBendSamples = 6;

// The corner replaced by a curve from `reach` before it to `reach` after it.
void add_rounded_corner(std::vector<Vec3>& path, Vec3 corner, Vec3 in, Vec3 out, float reach_m) {
    // A quadratic Bezier pulled toward the corner but not through it. For a right-angle bend with
    // a reach of 4 m, the middle sample lies 1 m in from the corner along each leg.
    const Vec3 start = corner - in * reach_m, end = corner + out * reach_m;
    for (int i = 0; i <= kBendSamples; ++i) {
        const float u = static_cast<float>(i) / kBendSamples;
        path.push_back(start * (1 - u) * (1 - u) + corner * (2 * u * (1 - u)) + end * (u * u));
    }
}
}  // namespace

std::vector<Vec3> lane_path(const Road& road, float from_m, float to_m, float offset_m) {
    std::vector<Vec3> path{road.lane_point(from_m, offset_m)};
    const std::vector<Vec3>& points = road.points();
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const float along = road.along_of_point(i);
        if (along <= from_m || along >= to_m) continue;
        const Vec3 in = normalised(points[i] - points[i - 1]);
        const Vec3 out = normalised(points[i + 1] - points[i]);
        // Room is the distance to the nearest stretch end or neighbouring road point. Using 0.45
        // of it keeps adjacent curves apart: bends 20 m apart get at most 9 m each.
        const float room = std::min({along - from_m, to_m - along, road.along_of_point(i + 1) - along,
                                     along - road.along_of_point(i - 1)});
        // The road's own arc where the stretch holds it, else a tighter curve within the stretch.
        if (road.bend_reach_m(i, offset_m) <= room * 0.45f) {
            const std::vector<Vec3> arc = road.bend_arc(i, offset_m);
            path.insert(path.end(), arc.begin(), arc.end());
        } else {
            add_rounded_corner(path, road.corner_at(i, offset_m), in, out, std::min(kLaneBendReach_m, room * 0.45f));
        }
    }
    path.push_back(road.lane_point(to_m, offset_m));
    return path;
}

std::vector<Vec3> oncoming_lane_path(const Road& road, float from_m, float to_m, float offset_m) {
    std::vector<Vec3> path = lane_path(road, from_m, to_m, offset_m);
    std::reverse(path.begin(), path.end());
    return path;
}

float path_length_m(const std::vector<Vec3>& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) length += glm::length(path[i] - path[i - 1]);
    return length;
}

PathSpot spot_along(const std::vector<Vec3>& path, float distance_m) {
    if (path.empty()) return {};
    for (size_t i = 1; i < path.size(); ++i) {
        const float gap = glm::length(path[i] - path[i - 1]);
        // For gaps of 10 and 20, a distance of 14 leaves 4 for the second segment, a fifth of the
        // way along it, with next = 2. Zero-length segments are skipped to avoid dividing by zero.
        if (distance_m <= gap && gap > 0.0f) return {path[i - 1] + (path[i] - path[i - 1]) * (distance_m / gap), i};
        distance_m -= gap;
    }
    // Distances beyond the end stop at the last point.
    return {path.back(), path.size() - 1};
}
