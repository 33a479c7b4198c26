/*
 * Paints a level plan as a picture seen from above, with a legend on the right. The level is
 * really built, in an engine of its own, so the trees, buildings and autopilot steps are read from
 * the built objects while roads, pieces and the start come from the plan. One MapFrame, worked out
 * first, converts all world positions to pixels. Layers are painted from the ground up, and later
 * ones cover earlier ones, so the order of the draw calls matters.
 */
#include "content/level_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/level_kit.h"
#include "content/level_route.h"
#include "content/map_canvas.h"
#include "platform/autopilot.h"
#include "platform/engine.h"

namespace {
constexpr float kMargin_m = 40.0f;       // around the road and the pieces
constexpr float kLargestSide_px = 1000.0f;
constexpr float kMostPixelsPerMetre = 2.5f;
constexpr int kLegendWidth_px = 300;
constexpr int kTextScale = 2;
constexpr int kLineStep_px = 22;

constexpr MapColour kTree{40, 100, 45};
constexpr MapColour kCentreLine{235, 235, 220};
constexpr MapColour kRoute{255, 200, 30};
constexpr MapColour kStop{230, 50, 40};
constexpr MapColour kStart{255, 255, 255};
constexpr MapColour kInk{20, 20, 20};
constexpr MapColour kLegendPaper{245, 243, 235};
constexpr MapColour kKindColours[] = {{220, 40, 140}, {40, 90, 230}, {250, 120, 20}, {130, 40, 200},
                                      {0, 170, 170},  {200, 20, 20}, {120, 200, 0},  {140, 220, 255},
                                      {90, 60, 20},   {0, 110, 60},  {120, 120, 120}, {255, 170, 170}};

// World metres on the ground to map pixels, north up.
struct MapFrame {
    Vec3 low, high;
    float scale;
    // Picture rows count downwards, so z is measured from the north edge. With low.x -100, high.z
    // 200 and scale 2, the point x 0, z 150 lands at (200, 100).
    Vec2 operator()(Vec3 point) const { return {(point.x - low.x) * scale, (high.z - point.z) * scale}; }
};

MapFrame frame_for(const LevelPlan& plan) {
    // The road must have at least one point, as the bounds start from its first.
    Vec3 low = plan.road.points().front(), high = low;
    for (const Vec3& point : plan.road.points()) low = glm::min(low, point), high = glm::max(high, point);
    for (const LevelPiece& piece : plan.pieces) low = glm::min(low, piece.site.position), high = glm::max(high, piece.site.position);
    for (const SideRoad& side_road : plan.side_roads)
        for (const Vec3& point : side_road.road.points()) low = glm::min(low, point), high = glm::max(high, point);
    const GroundArea ground = level_ground_area(plan.road, plan.side_roads);
    // The margin is cut back where the ground ends, so the map shows nothing beyond the level's
    // edge. The heights are widened too, but are not used.
    low = glm::max(low - Vec3(kMargin_m), ground.low);
    high = glm::min(high + Vec3(kMargin_m), ground.high);
    const float extent = std::max(high.x - low.x, high.z - low.z);
    // The longer side fills 1000 px unless that would pass 2.5 px a metre: 800 m gives 1.25, while
    // 400 m or less stays at 2.5.
    return {low, high, std::min(kMostPixelsPerMetre, kLargestSide_px / extent)};
}

// The trees and buildings as built: trees as dots, buildings as their turned footprints.
void draw_scenery(MapCanvas& canvas, const MapFrame& frame, SceneObject& object) {
    if (const Visual* visual = object.get<Visual>(); visual && object.name() == "Tree") {
        // At least 1.5 px in radius, so small trees still show on the map of a large level.
        canvas.fill_circle(frame(object.position()), std::max(1.5f, visual->size.x * 0.5f * frame.scale), kTree);
    } else if (visual && object.name() == "Building") {
        const Vec3 half = visual->size * 0.5f;
        std::vector<Vec2> corners;
        // Listed in order round the footprint, as a polygon needs, and in the building's own
        // frame, so transform_point applies its turn.
        for (Vec3 corner : {Vec3(-half.x, 0, -half.z), Vec3(half.x, 0, -half.z), Vec3(half.x, 0, half.z), Vec3(-half.x, 0, half.z)})
            corners.push_back(frame(object.transform_point(corner)));
        canvas.fill_polygon(corners, map_colour(visual->colour));
    }
    for (SceneObject* child : object.children()) draw_scenery(canvas, frame, *child);
}

void draw_road(MapCanvas& canvas, const MapFrame& frame, const Road& road) {
    const std::vector<Vec3> points = road.rounded_line();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        canvas.line(frame(points[i]), frame(points[i + 1]), road.width_m() * frame.scale, map_colour(level_colours::kAsphalt));
    // A second pass, because the asphalt of a following piece would otherwise cover the end of the
    // line before it.
    for (size_t i = 0; i + 1 < points.size(); ++i) canvas.line(frame(points[i]), frame(points[i + 1]), 1.0f, kCentreLine);
}

// Where a step's point lies on the ground: a step may follow an object (a car), given in its frame.
Vec3 step_point(const RouteStep& step) {
    // The engine is never stepped, so a followed object is still where it was built.
    const SceneObject* frame = step.frame.get();
    return frame ? frame->transform_point(step.point) : step.point;
}

// The autopilot's way from the start through every step; stops (the last step is always one) as
// larger red dots.
void draw_route(MapCanvas& canvas, const MapFrame& frame, const LevelPlan& plan, const AutopilotRoute& route) {
    Vec2 from = frame(plan.start.position);
    for (const RouteStep& step : route.steps) {
        canvas.line(from, frame(step_point(step)), 2.0f, kRoute);
        from = frame(step_point(step));
    }
    // The dots come after all the lines, so no line crosses over a dot.
    for (size_t i = 0; i < route.steps.size(); ++i) {
        const RouteStep& step = route.steps[i];
        // A step counts as a stop if it waits for a time, has a `hold_while`, or ends the route.
        const bool stop = step.stop_s > 0.0f || step.hold_while || i + 1 == route.steps.size();
        canvas.fill_circle(frame(step_point(step)), stop ? 4.0f : 2.5f, stop ? kStop : kRoute);
    }
}

// An arrowhead of `size` pixels at `at`, pointing along `heading_deg` (0 = north, 90 = east).
void draw_arrow(MapCanvas& canvas, Vec2 at, float heading_deg, float size, MapColour fill, MapColour edge) {
    const float yaw = glm::radians(heading_deg);
    // Picture y points down, hence the minus: heading 0 gives (0, -1), up the picture, and 90
    // gives (1, 0), to the right.
    const Vec2 ahead{std::sin(yaw), -std::cos(yaw)}, side{-ahead.y, ahead.x};
    const std::vector<Vec2> outer{at + ahead * size, at - ahead * size * 0.6f + side * size * 0.8f,
                                  at - ahead * size * 0.6f - side * size * 0.8f};
    canvas.fill_polygon(outer, edge);
    // The same shape drawn smaller over the first leaves an outline: at size 11 the tip is at 8 px
    // instead of 11 and the tail at 5.1 instead of 6.6.
    const std::vector<Vec2> inner{at + ahead * (size - 3.0f), at - ahead * (size * 0.6f - 1.5f) + side * (size * 0.8f - 2.5f),
                                  at - ahead * (size * 0.6f - 1.5f) - side * (size * 0.8f - 2.5f)};
    canvas.fill_polygon(inner, fill);
}

// Kinds in order of first appearance, each with its own colour.
std::vector<std::string> kinds_of(const LevelPlan& plan) {
    std::vector<std::string> kinds;
    for (const LevelPiece& piece : plan.pieces)
        if (std::find(kinds.begin(), kinds.end(), piece.kind) == kinds.end()) kinds.push_back(piece.kind);
    return kinds;
}

// `kind` must come from `kinds`. Sharing that one list gives a piece and its legend row the same
// colour. There are 12 colours, so a thirteenth kind takes the first again.
MapColour kind_colour(const std::vector<std::string>& kinds, const std::string& kind) {
    const size_t index = static_cast<size_t>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
    return kKindColours[index % std::size(kKindColours)];
}

void draw_pieces(MapCanvas& canvas, const MapFrame& frame, const LevelPlan& plan, const std::vector<std::string>& kinds) {
    for (const LevelPiece& piece : plan.pieces) {
        const Vec2 at = frame(piece.site.position);
        canvas.fill_circle(at, 8.0f, kInk);
        canvas.fill_circle(at, 6.5f, kind_colour(kinds, piece.kind));
        const float yaw = glm::radians(piece.site.heading_deg);
        // The line starts at the centre and is 12 px long, so 4 px show outside the 8 px disc and
        // tell which way the piece faces.
        canvas.line(at, at + Vec2(std::sin(yaw), -std::cos(yaw)) * 12.0f, 2.0f, kInk);
    }
    // Drawn last, so a piece near the start cannot hide the arrow.
    draw_arrow(canvas, frame(plan.start.position), plan.start.heading_deg, 11.0f, kStart, kInk);
}

void draw_legend(MapCanvas& canvas, int left, const LevelPlan& plan, const std::vector<std::string>& kinds) {
    // Covers the full height, and with it anything the map layers painted past their right edge;
    // the legend therefore has to come after them.
    canvas.fill_rect(Vec2(left, 0), Vec2(canvas.width(), canvas.height()), kLegendPaper);
    const float x = left + 14.0f;
    float y = 14.0f;
    canvas.text({x, y}, plan.file, kTextScale, kInk);
    y += kLineStep_px;
    canvas.text({x, y}, plan.theme + " " + std::to_string(static_cast<int>(std::round(plan.road.length_m()))) + " m",
                kTextScale, kInk);
    y += kLineStep_px * 1.5f;
    draw_arrow(canvas, {x + 8.0f, y + 7.0f}, 90.0f, 9.0f, kStart, kInk);
    canvas.text({x + 26.0f, y}, "start", kTextScale, kInk);
    y += kLineStep_px;
    canvas.line({x, y + 7.0f}, {x + 16.0f, y + 7.0f}, 2.0f, kRoute);
    canvas.fill_circle({x + 8.0f, y + 7.0f}, 4.0f, kStop);
    canvas.text({x + 26.0f, y}, "route and stops", kTextScale, kInk);
    y += kLineStep_px;
    for (const std::string& kind : kinds) {
        canvas.fill_circle({x + 8.0f, y + 7.0f}, 8.0f, kInk);
        canvas.fill_circle({x + 8.0f, y + 7.0f}, 6.5f, kind_colour(kinds, kind));
        canvas.text({x + 26.0f, y}, kind, kTextScale, kInk);
        y += kLineStep_px;
    }
}
}  // namespace

MapPicture draw_level_map(const LevelPlan& plan) {
    const MapFrame frame = frame_for(plan);
    const int map_width = static_cast<int>(std::ceil((frame.high.x - frame.low.x) * frame.scale));
    const int map_height = static_cast<int>(std::ceil((frame.high.z - frame.low.z) * frame.scale));
    const std::vector<std::string> kinds = kinds_of(plan);
    // The rows above the kinds end at 113 px and six line steps give 132, so the last kind has 19
    // px to spare. A row added to draw_legend needs this number raised.
    const int legend_height = kLineStep_px * static_cast<int>(kinds.size() + 6);
    MapCanvas canvas(map_width + kLegendWidth_px, std::max(map_height, legend_height), map_colour(plan.ground));

    // Owns all the objects built below, so `root` is valid only until this function returns; the
    // picture keeps pixels and no objects.
    Engine engine;  // never stepped: the level's behaviours do not start
    SceneObject& root = build_level(engine, nullptr, plan, "Level");
    draw_road(canvas, frame, plan.road);
    for (const SideRoad& side_road : plan.side_roads) draw_road(canvas, frame, side_road.road);
    draw_scenery(canvas, frame, root);
    // build_level has to leave an AutopilotRoute on the root object, since the pointer is used
    // directly.
    draw_route(canvas, frame, plan, *root.get<AutopilotRoute>());
    draw_pieces(canvas, frame, plan, kinds);
    draw_legend(canvas, map_width, plan, kinds);
    return {canvas.width(), canvas.height(), canvas.rgb()};
}
