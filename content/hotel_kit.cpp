/*
 * Turns positions given relative to a stretch of road into scene objects, and builds the shared
 * pieces that the hotel and the car park are assembled from. A site frame is taken from the road
 * first; place then converts frame coordinates into the parent's local position and rotation, and
 * guide paths put down each mark through it. Bay outlines, figures and triggers skip the frame and
 * work in their parent's or object's own axes.
 */
#include <algorithm>
#include <cmath>

#include "content/hotel_parts.h"
#include "content/shape_kit.h"
#include "game/guide_target.h"
#include "platform/physics.h"

namespace {
constexpr float kGuideHeight_m = 0.06f;  // just above the road and the forecourt
constexpr Colour kGuideColour{0.35f, 0.85f, 1.0f, 1.0f};
constexpr Colour kGuideGlow{0.15f, 0.5f, 0.7f, 1.0f};
constexpr Vec3 kFigureSize_m{0.75f, 1.75f, 0.5f};
}  // namespace

// The height comes last so that ground points can omit it; callers holding a Vec3 must pass x, z,
// y.
Vec3 SiteFrame::point(float x_m, float z_m, float y_m) const {
    const Quat turn = rotation();
    return origin + turn * Vec3(x_m, y_m, z_m);
}

Quat SiteFrame::rotation(float yaw_deg) const { return quat_from_euler_deg({0.0f, heading_deg + yaw_deg, 0.0f}); }

// Position and heading are both sampled at one distance, so the frame stays straight even where
// the road bends beyond it.
SiteFrame site_frame_on(const Road& road, float along_m) {
    return {road.point_at(along_m), road.heading_deg_at(along_m)};
}

// Each value builds on earlier ones, so the members must stay declared in this order. A road 8 m
// wide gives a lay-by at 8.5, a facade at 14.5, the valet at 11.5 and the driver stopping at 10.2.
HotelLayout::HotelLayout(float road_width_m)
    : lay_by_x_m(road_width_m * 0.5f + 4.5f),
      facade_x_m(lay_by_x_m + 6.0f),
      bay{lay_by_x_m, 0.0f, 0.0f},
      valet_stand{facade_x_m - 3.0f, 0.0f, 9.5f},
      driver_arrives{facade_x_m - 4.3f, 0.0f, 9.5f} {}

SceneObject& place(Engine& engine, SceneObject& parent, std::string name, const SiteFrame& frame, Vec3 local,
                   float yaw_deg) {
    SceneObject& object = engine.create(std::move(name), &parent);
    object.set_local_position(frame.point(local.x, local.z, local.y));
    object.set_local_rotation(frame.rotation(yaw_deg));
    return object;
}

SceneObject& build_guide_path(Engine& engine, SceneObject& parent, std::string name, const SiteFrame& frame,
                              const std::vector<Vec3>& points, float spacing_m, Vec2 mark_size_m) {
    SceneObject& path = engine.create(std::move(name), &parent);
    // Fewer than two points leave an empty path; adding to i avoids the unsigned wrap that size()
    // - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 from = points[i], to = points[i + 1];
        const Vec3 step = to - from;
        const float length_m = glm::length(Vec2(step.x, step.z));
        // Zero yaw faces +Z and a step towards +X gives 90 degrees; place adds the frame's
        // heading.
        const float yaw_deg = std::atan2(step.x, step.z) * 57.2957795f;
        // Rounds down, so marks spread evenly at spacing_m or wider, while a shorter leg still
        // gets one. A 14 m leg at 3.5 m gets four, at 1.75, 5.25, 8.75 and 12.25 m.
        const int marks = std::max(1, static_cast<int>(length_m / spacing_m));
        for (int m = 0; m < marks; ++m) {
            const Vec3 at = from + step * ((static_cast<float>(m) + 0.5f) / static_cast<float>(marks));
            SceneObject& mark = place(engine, path, "GuideMark", frame, {at.x, kGuideHeight_m, at.z}, yaw_deg);
            auto& visual = mark.add<Visual>();
            visual.shape = Shape::marking;
            visual.size = {mark_size_m.x, 1.0f, mark_size_m.y};
            visual.colour = kGuideColour;
            visual.emission = kGuideGlow;
            visual.casts_shadow = false;
        }
    }
    return path;
}

void build_bay_outline(Engine& engine, SceneObject& parent, Vec3 centre, Vec2 size_m, Colour paint) {
    constexpr float kLineWidth_m = 0.18f, kPaintHeight_m = 0.07f;
    // Strips are centred on the edges, so half of each line's width lies inside: a 4.6 m bay has
    // 4.42 m clear between its side lines.
    const float half_x = size_m.x * 0.5f, half_z = size_m.y * 0.5f;
    const Vec3 strips[][2] = {
        {{-half_x, kPaintHeight_m, 0.0f}, {kLineWidth_m, 1.0f, size_m.y}},
        {{half_x, kPaintHeight_m, 0.0f}, {kLineWidth_m, 1.0f, size_m.y}},
        {{0.0f, kPaintHeight_m, -half_z}, {size_m.x, 1.0f, kLineWidth_m}},
        {{0.0f, kPaintHeight_m, half_z}, {size_m.x, 1.0f, kLineWidth_m}},
    };
    for (const auto& [at, size] : strips)
        visual_part(engine, parent, "Line", Shape::marking, centre + at, size, paint).get<Visual>()->casts_shadow = false;
}

void mark_bay_goal(SceneObject& marker, std::string far_hint, const char* paint) {
    marker.add<MapMark>();
    auto& goal = marker.add<GuideTarget>();
    goal.far_hint = std::move(far_hint);
    goal.near_hint = std::string("Park inside the ") + paint + " box and wait for the meter";
    goal.ahead_hint = std::string("Park: drive on into the ") + paint + " box";   // stopped short of it
    goal.behind_hint = std::string("Park: back up into the ") + paint + " box";  // driven past it
}

SceneObject& build_figure(Engine& engine, SceneObject& parent, std::string name, Vec3 local, Colour shirt) {
    SceneObject& figure = engine.create(std::move(name), &parent);
    figure.set_local_position(local);
    auto& visual = figure.add<Visual>();
    visual.shape = Shape::person;
    visual.size = kFigureSize_m;
    visual.offset = {0.0f, kFigureSize_m.y * 0.5f, 0.0f};
    visual.colour = shirt;
    return figure;
}

Collider& add_lifted_trigger(SceneObject& object, Vec3 size_m, float lift_m, float ahead_m) {
    auto& trigger = object.add<Collider>();
    trigger.is_trigger = true;
    trigger.size = size_m;
    // A 2.4 m high box lifted 0.4 m is centred at 1.6 m and spans 0.4 to 2.8 m.
    trigger.centre = {0.0f, lift_m + size_m.y * 0.5f, ahead_m};
    return trigger;
}

Collider& add_bay_trigger(SceneObject& bay) {
    // Narrow, and as long as the outline: every bus whose middle is between the end lines touches it.
    constexpr Vec3 kSize_m{1.6f, 2.4f, kHotelBayLines_m.y};
    constexpr float kLift_m = 0.4f;
    return add_lifted_trigger(bay, kSize_m, kLift_m);
}
