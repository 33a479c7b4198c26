#include "content/level_route.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace {
constexpr float kGroundMargin_m = 120.0f;  // ground beyond the farthest road point
constexpr float kBendApproach_m = 18.0f;   // the autopilot slows for a bend from this far out
constexpr float kBendSpeed_kmh = 24.0f;   // on the lane's arc, gentle for a heavy bus
constexpr float kSharpest_deg = 135.0f;
constexpr float kShortest_m = 0.5f;

Vec3 direction(const std::vector<Vec3>& points, size_t from) { return normalised(points[from + 1] - points[from]); }

float turn_deg(const std::vector<Vec3>& points, size_t bend) {
    const float cosine = glm::dot(direction(points, bend - 1), direction(points, bend));
    // Rounding can push the product of two unit vectors just past 1, where acos gives nan, hence
    // the clamp. 0 is straight on, 180 a full reversal.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

// How far before and after the lanes' corner the arc through bend `index` begins and ends.
float arc_reach_m(const Road& road, size_t index) { return road.bend_reach_m(index, Road::kLaneOffset_m); }

PieceContext::PlacedStep pass(float along_m, Vec3 point, float speed_kmh) {
    RouteStep step;
    step.point = point;
    step.speed_kmh = speed_kmh;
    return {along_m, step};
}

// Slow down before the bend, then along the right-hand lane's arc, the road's own curve.
void add_bend(std::vector<PieceContext::PlacedStep>& steps, const Road& road, size_t bend, float cruise_kmh) {
    const std::vector<Vec3>& points = road.points();
    const Vec3 in = direction(points, bend - 1), out = direction(points, bend);
    const std::vector<Vec3> arc = road.bend_arc(bend, Road::kLaneOffset_m);
    const Vec3 approach = arc.front() - in * kBendApproach_m;
    const float at_m = road.along_of_point(bend);
    steps.push_back(pass(at_m + glm::dot(approach - points[bend], in), approach, cruise_kmh));
    // Every other point of the arc is near enough for the autopilot's steering; they are ordered
    // evenly between the distances along the road of the arc's ends.
    const float from_m = at_m + glm::dot(arc.front() - points[bend], in);
    const float to_m = at_m + glm::dot(arc.back() - points[bend], out);
    const size_t last = arc.size() - 1;
    for (size_t i = 0; i <= last; i = i + 2 > last && i < last ? last : i + 2) {
        const float t = static_cast<float>(i) / static_cast<float>(last);
        steps.push_back(pass(from_m + (to_m - from_m) * t, arc[i], kBendSpeed_kmh));
    }
}

std::string point_name(size_t index) { return "points[" + std::to_string(index) + "]"; }
}  // namespace

GroundArea level_ground_area(const Road& road, const std::vector<SideRoad>& side_roads) {
    if (road.points().empty()) return {};
    Vec3 low = road.points().front(), high = low;
    auto take_in = [&](const Road& some_road) {
        for (const Vec3& point : some_road.points()) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
    };
    take_in(road);
    for (const SideRoad& side_road : side_roads) take_in(side_road.road);
    const Vec3 margin{kGroundMargin_m, 0.0f, kGroundMargin_m};
    return {low - margin, high + margin};
}

std::vector<std::string> road_shape_problems(const std::vector<Vec3>& points, float width_m) {
    std::vector<std::string> problems;
    for (size_t i = 1; i < points.size(); ++i)
        if (glm::length(points[i] - points[i - 1]) < kShortest_m)
            problems.push_back(point_name(i) + " repeats " + point_name(i - 1));
    if (!problems.empty()) return problems;  // the bends' directions are not defined
    for (size_t bend = 1; bend + 1 < points.size(); ++bend)
        if (turn_deg(points, bend) > kSharpest_deg)
            problems.push_back("the road turns by " + format_float(std::round(turn_deg(points, bend))) + " degrees at " +
                               point_name(bend) + " (at most " + format_float(kSharpest_deg) + ")");
    if (!problems.empty()) return problems;
    const Road road(points, width_m);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float length_m = glm::length(points[i + 1] - points[i]);
        const float approach_m = i + 2 < points.size() ? kBendApproach_m : 0.0f;
        // The lane's arcs with room to slow down between them, and each edge's arcs side by side.
        float needed_m = arc_reach_m(road, i) + arc_reach_m(road, i + 1) + approach_m;
        for (float edge_m : {-0.5f * width_m, 0.5f * width_m})
            needed_m = std::max(needed_m, road.bend_reach_m(i, edge_m) + road.bend_reach_m(i + 1, edge_m));
        if (length_m < needed_m)
            problems.push_back("the stretch from " + point_name(i) + " to " + point_name(i + 1) + " is " +
                               format_float(std::round(length_m)) + " m, too short for its bends (needs " +
                               format_float(std::ceil(needed_m)) + " m)");
    }
    return problems;
}

bool is_at_a_bend(const Road& road, float along_m, float margin_m) {
    const std::vector<Vec3>& points = road.points();
    for (size_t bend = 1; bend + 1 < points.size(); ++bend) {
        const float reach_m = arc_reach_m(road, bend);
        if (reach_m <= 0.0f) continue;
        const float at_m = road.along_of_point(bend);
        if (along_m > at_m - reach_m - kBendApproach_m - margin_m && along_m < at_m + reach_m + margin_m) return true;
    }
    return false;
}

std::vector<PieceContext::PlacedStep> lane_route(const Road& road, float cruise_kmh) {
    std::vector<PieceContext::PlacedStep> steps;
    const std::vector<Vec3>& points = road.points();
    if (points.size() < 2) return steps;
    for (size_t bend = 1; bend + 1 < points.size(); ++bend)
        if (arc_reach_m(road, bend) > 0.0f) add_bend(steps, road, bend, cruise_kmh);
    // Ordered after every piece's step, even one at the very end of the road.
    steps.push_back(pass(std::nextafter(road.length_m(), INFINITY), road.lane_point(road.length_m()), cruise_kmh));
    return steps;
}

std::vector<RouteStep> merge_route(std::vector<PieceContext::PlacedStep> first,
                                   const std::vector<PieceContext::PlacedStep>& second,
                                   const std::vector<PieceContext::PlacedStep>& third) {
    first.insert(first.end(), second.begin(), second.end());
    first.insert(first.end(), third.begin(), third.end());
    // Steps at the same distance keep the order of the lists and their order within a list, which
    // a plain sort would not promise. Lists with a at 10 and b at 30, c at 10, d at 20 give a, c,
    // d, b.
    std::stable_sort(first.begin(), first.end(),
                     [](const PieceContext::PlacedStep& a, const PieceContext::PlacedStep& b) { return a.along_m < b.along_m; });
    std::vector<RouteStep> steps;
    for (PieceContext::PlacedStep& placed : first) steps.push_back(std::move(placed.step));
    return steps;
}
