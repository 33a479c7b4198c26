/*
 * Works out the lane the autopilot drives, checks that a road's shape allows it, and measures the
 * ground around the roads. lane_route turns bends into steps tagged with their distance along the
 * road, and merge_route sorts such lists into one plain route. The bend geometry needs distinct
 * neighbouring points and no near-reversal, so a road's points should first have passed
 * road_shape_problems. is_at_a_bend works from the same arc lengths.
 */
#include "content/level_route.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace {
constexpr float kGroundMargin_m = 120.0f;  // ground beyond the farthest road point
constexpr float kTurnRadius_m = 12.0f;     // wider than the longest bus's tightest turn
constexpr float kBendApproach_m = 18.0f;   // the autopilot slows for a bend from this far out
constexpr float kBendSpeed_kmh = 16.0f;
constexpr float kStraight_deg = 2.0f;      // a smaller change of direction is no bend
constexpr float kSharpest_deg = 135.0f;
constexpr float kShortest_m = 0.5f;

Vec3 direction(const std::vector<Vec3>& points, size_t from) { return normalised(points[from + 1] - points[from]); }
// With z north and x east, along (0, 0, 1) gives (1, 0, 0): going north, the right side is east.
Vec3 right_of(Vec3 along) { return {along.z, 0.0f, -along.x}; }

float turn_deg(const std::vector<Vec3>& points, size_t bend) {
    const float cosine = glm::dot(direction(points, bend - 1), direction(points, bend));
    // Rounding can push the product of two unit vectors just past 1, where acos gives nan, hence
    // the clamp. 0 is straight on, 180 a full reversal.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

// How far before and after the lanes' corner the arc through bend `index` begins and ends.
float arc_reach_m(const std::vector<Vec3>& points, size_t index) {
    if (index == 0 || index + 1 >= points.size()) return 0.0f;
    const float turn = turn_deg(points, index);
    // The tangent length of a circle: a 90 degree turn reaches 12 * tan(45) = 12 m each way, 135
    // degrees about 29 m.
    return turn < kStraight_deg ? 0.0f : kTurnRadius_m * std::tan(glm::radians(turn) * 0.5f);
}

PieceContext::PlacedStep pass(float along_m, Vec3 point, float speed_kmh) {
    RouteStep step;
    step.point = point;
    step.speed_kmh = speed_kmh;
    return {along_m, step};
}

// Slow down before the bend, then through the arc's start, middle and end. The arc joins the
// right-hand lanes before and after road point `bend`, touching both where they cross.
void add_bend(std::vector<PieceContext::PlacedStep>& steps, const Road& road, size_t bend, float cruise_kmh) {
    const std::vector<Vec3>& points = road.points();
    const Vec3 in = direction(points, bend - 1), out = direction(points, bend);
    const Vec3 sideways = right_of(in) + right_of(out);
    // The factor puts the corner at the lane offset to the right of both stretches. For 90 degrees
    // the cosine is 0 and the corner lies one offset along each right-hand direction; near a
    // reversal the divisor would approach 0.
    const Vec3 corner = points[bend] + sideways * (Road::kLaneOffset_m / (1.0f + glm::dot(in, out)));
    const float reach_m = arc_reach_m(points, bend);
    const Vec3 arc_start = corner - in * reach_m, arc_end = corner + out * reach_m;
    // Removing from the way out its part along the way in leaves the direction square to it,
    // towards the inside of the bend. Without a turn nothing is left, so straight points must not
    // come here.
    const Vec3 arc_centre = arc_start + normalised(out - in * glm::dot(out, in)) * kTurnRadius_m;
    const Vec3 arc_middle = arc_centre + normalised(corner - arc_centre) * kTurnRadius_m;
    const Vec3 approach = arc_start - in * kBendApproach_m;
    const float at_m = road.along_of_point(bend);
    // Distances are measured by projecting onto the way in or the way out, so the four steps stay
    // in driving order when merge_route sorts them.
    steps.push_back(pass(at_m + glm::dot(approach - points[bend], in), approach, cruise_kmh));
    steps.push_back(pass(at_m + glm::dot(arc_start - points[bend], in), arc_start, kBendSpeed_kmh));
    steps.push_back(pass(at_m, arc_middle, kBendSpeed_kmh));
    steps.push_back(pass(at_m + glm::dot(arc_end - points[bend], out), arc_end, kBendSpeed_kmh));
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

// Three passes, each relying on the one before: distinct neighbours, then turns that are not too
// sharp, then room for the arcs. Too few points are not reported here.
std::vector<std::string> road_shape_problems(const std::vector<Vec3>& points) {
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
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float length_m = glm::length(points[i + 1] - points[i]);
        const float approach_m = i + 2 < points.size() ? kBendApproach_m : 0.0f;
        // Between two 90 degree bends this asks for 12 + 12 + 18 = 42 m. The last stretch leads to
        // no bend and needs no approach.
        const float needed_m = arc_reach_m(points, i) + arc_reach_m(points, i + 1) + approach_m;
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
        const float reach_m = arc_reach_m(points, bend);
        if (reach_m <= 0.0f) continue;
        const float at_m = road.along_of_point(bend);
        // The zone is longer before the bend because of the approach: for 90 degrees at 200 m with
        // a margin of 5 it runs from 165 to 217 m.
        if (along_m > at_m - reach_m - kBendApproach_m - margin_m && along_m < at_m + reach_m + margin_m) return true;
    }
    return false;
}

std::vector<PieceContext::PlacedStep> lane_route(const Road& road, float cruise_kmh) {
    std::vector<PieceContext::PlacedStep> steps;
    const std::vector<Vec3>& points = road.points();
    if (points.size() < 2) return steps;
    // A road with one real bend yields five steps, a straight one only the last.
    for (size_t bend = 1; bend + 1 < points.size(); ++bend)
        if (arc_reach_m(points, bend) > 0.0f) add_bend(steps, road, bend, cruise_kmh);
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
