/*
 * Measures positions along a polyline on the ground and draws lines parallel to it, with bends
 * rounded into arcs. The constructor flattens the points and stores running distances, which
 * segment_at searches for the point, direction and lane lookups. Those lookups follow the straight
 * segments and turn sharply at each point; only bend_arc and rounded_line follow the curves. The
 * bend methods share bend_of and radius_at, which keeps the arcs of different offsets about one
 * centre.
 */
#include "game/road.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kArcStep_deg = 6.0f;
constexpr float kStraightOn_deg = 2.0f;  // a smaller change of direction is no bend

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
// Along +Z this gives +X. A flat unit vector stays a unit vector.
Vec3 right_of(Vec3 along) { return {along.z, 0.0f, -along.x}; }

struct Bend {
    Vec3 in, out;
    float turn_rad;
    float side;  // +1 turning right, -1 turning left
};

// Needs a point on both sides of `index`. The clamp matters because rounding can push the dot
// product of two unit vectors just past 1, where acos gives NaN.
Bend bend_of(const std::vector<Vec3>& points, size_t index) {
    const Vec3 in = normalised(points[index] - points[index - 1]), out = normalised(points[index + 1] - points[index]);
    const float turn = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));
    return {in, out, turn, glm::dot(out, right_of(in)) >= 0.0f ? 1.0f : -1.0f};
}

// The radius of the line `offset_m` right of the centre line: the lanes are concentric.
float radius_at(const Bend& bend, float offset_m) {
    // The centre line's radius is 21 m on a right bend and 15 m on a left one, so at the 3 m lane
    // offset both come out at 18 m.
    const float centre_line = Road::kBendLaneRadius_m + bend.side * Road::kLaneOffset_m;
    // An offset beyond the bend's centre would make the radius negative: 25 m right on a right
    // bend gives -4, held to 0.5.
    return std::max(centre_line - bend.side * offset_m, 0.5f);
}
}  // namespace

// Points 10 m and then 15 m apart give starts 0, 10, 25 and lengths 10, 15: one start for each
// point, one length for each segment.
Road::Road(std::vector<Vec3> points, float width_m) : points_(std::move(points)), width_m_(width_m) {
    float along = 0.0f;
    for (size_t i = 0; i < points_.size(); ++i) {
        points_[i] = flat(points_[i]);
        if (i > 0) along += glm::length(points_[i] - points_[i - 1]);
        starts_m_.push_back(along);
    }
    for (size_t i = 0; i + 1 < points_.size(); ++i) lengths_m_.push_back(glm::length(points_[i + 1] - points_[i]));
}

size_t Road::segment_at(float along_m) const {
    if (points_.size() < 2) return 0;
    // Finds the last segment starting at or before `along_m`, so an inner point belongs to the
    // segment after it. With starts 0, 10, 25, both 10 and 25 give segment 1, as the bound stops
    // at the last segment.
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
    return {along.z, 0.0f, -along.x};
}

float Road::heading_deg_at(float along_m) const {
    const Vec3 along = direction_at(along_m);
    // With x as the first argument the angle is measured from +Z towards +X, in -180 to 180
    // degrees.
    return glm::degrees(std::atan2(along.x, along.z));
}

Vec3 Road::lane_point(float along_m, float offset_m) const {
    return point_at(along_m) + right_at(along_m) * offset_m;
}

float Road::along_nearest(Vec3 point) const {
    point = flat(point);
    float best_along = 0.0f, best_distance = INFINITY, best_square = INFINITY;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec3 from = points_[i], span = points_[i + 1] - from;
        const float length = lengths_m_[i];
        // The fraction of the segment at which the point projects, held to its ends. A segment of
        // no length uses its start instead of dividing by zero.
        const float t = length > 0.0f ? std::clamp(glm::dot(point - from, span) / (length * length), 0.0f, 1.0f) : 0.0f;
        const Vec3 off = point - (from + span * t);
        // A square root never falls as its argument grows, so a segment no nearer by the square
        // cannot be nearer by the distance either, and is passed over without one.
        const float square = glm::dot(off, off);
        if (square >= best_square) continue;
        const float distance = std::sqrt(square);
        // Different squares can round to the same root; the strict test then keeps the earlier
        // segment.
        if (distance < best_distance) {
            best_distance = distance;
            best_square = square;
            best_along = starts_m_[i] + t * length;
        }
    }
    return best_along;
}

float Road::distance_to(Vec3 point) const { return nearest(point).distance_m; }

Road::Nearest Road::nearest(Vec3 point) const {
    const float along_m = along_nearest(point);
    // With no points there is nothing to be near, so the distance is infinite and any "within
    // reach" comparison fails.
    if (points_.empty()) return {along_m, INFINITY};
    return {along_m, glm::length(flat(point) - point_at(along_m))};
}

Vec3 Road::corner_at(size_t index, float offset_m) const {
    const Bend bend = bend_of(points_, index);
    const Vec3 sideways = right_of(bend.in) + right_of(bend.out);
    // Dividing by 1 + cos(turn) puts the corner `offset_m` from both straights. Turning from +Z to
    // +X at offset 3, the sideways sum is (1, 0, -1) and the divisor 1, so the corner moves by (3,
    // 0, -3). Near a full reversal the divisor nears zero, hence the fallback.
    const float along_dot = 1.0f + glm::dot(bend.in, bend.out);
    if (along_dot < 1e-3f) return points_[index] + right_of(bend.in) * offset_m;  // doubling back
    return points_[index] + sideways * (offset_m / along_dot);
}

float Road::bend_reach_m(size_t index, float offset_m) const {
    if (index == 0 || index + 1 >= points_.size()) return 0.0f;
    const Bend bend = bend_of(points_, index);
    if (glm::degrees(bend.turn_rad) < kStraightOn_deg) return 0.0f;
    // The tangent length of a circle touching both straights: a right angle at radius 18 m begins
    // 18 m before the corner.
    return radius_at(bend, offset_m) * std::tan(bend.turn_rad * 0.5f);
}

std::vector<Vec3> Road::bend_arc(size_t index, float offset_m) const {
    const float reach_m = bend_reach_m(index, offset_m);
    if (reach_m <= 0.0f) return {};
    const Bend bend = bend_of(points_, index);
    const Vec3 corner = corner_at(index, offset_m);
    const Vec3 start = corner - bend.in * reach_m, end = corner + bend.out * reach_m;
    const Vec3 centre = start + right_of(bend.in) * (bend.side * radius_at(bend, offset_m));
    const Vec3 from = start - centre, to = end - centre;
    // Rounded up so that no step exceeds kArcStep_deg: a 45 degree turn takes 8 steps and yields 9
    // points.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::degrees(bend.turn_rad) / kArcStep_deg)));
    std::vector<Vec3> arc;
    const float sine = std::sin(bend.turn_rad);
    for (int i = 0; i <= steps; ++i) {  // evenly round the circle from `from` to `to`
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // Sine weights keep the points on the circle, where a plain blend would cut inside it.
        // Bends too slight to have a reach returned earlier, which keeps tiny sines out of the
        // divisor.
        arc.push_back(centre + (from * std::sin((1.0f - t) * bend.turn_rad) + to * std::sin(t * bend.turn_rad)) / sine);
    }
    return arc;
}

std::vector<Vec3> Road::rounded_line(float offset_m) const {
    if (points_.size() < 2) return points_;
    std::vector<Vec3> line{lane_point(0.0f, offset_m)};
    for (size_t i = 1; i + 1 < points_.size(); ++i) {
        const std::vector<Vec3> arc = bend_arc(i, offset_m);
        // A point with no arc still adds its corner, so the line keeps the slight change of
        // direction there.
        if (arc.empty()) line.push_back(corner_at(i, offset_m));
        line.insert(line.end(), arc.begin(), arc.end());
    }
    line.push_back(lane_point(length_m(), offset_m));
    return line;
}
