#include "content/bend_signs.h"

#include <algorithm>
#include <cmath>

#include "content/shape_kit.h"
#include "platform/engine.h"

namespace {
constexpr float kSharpBend_deg = 25.0f;     // gentler kinks need no slowing down
constexpr float kWarnAhead_m = 30.0f;       // before the arc begins: room to brake from cruising
constexpr float kAfterPreviousArc_m = 6.0f;  // no sign inside the bend before
constexpr float kFromEdge_m = 1.3f;         // out from the road's right-hand edge
constexpr float kClearing_m = 3.0f;
constexpr float kLatestBeforeArc_m = 15.0f;  // the nearest to the bend a moved sign may stand
constexpr Colour kBoard{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Colour kInk{0.08f, 0.08f, 0.1f, 1.0f};

Vec3 flat_direction(Vec3 from, Vec3 to) {
    const Vec3 step{to.x - from.x, 0.0f, to.z - from.z};
    const float length = glm::length(step);
    return length > 0.0f ? step / length : Vec3(0.0f);
}

Vec3 sign_foot(const Road& road, float along_m) { return road.lane_point(along_m, road.width_m() * 0.5f + kFromEdge_m); }

// The spot nearest `wanted_m`, in steps, between `earliest_m` and `latest_m`, whose sign stands
// clear of every taken ground, the earlier of two as near; `wanted_m` when there is none. Nearest
// either way: a sign kept off a junction stands just past it, toward its bend, rather than back
// before the junction, where chevrons read as a turn at the crossing; and a sign pushed far back
// past a big piece (a hotel's forecourt) would warn of the bend at the piece's entrance.
float clear_spot_m(const Road& road, const std::vector<PieceContext::Clearing>& taken, float wanted_m, float earliest_m,
                   float latest_m) {
    constexpr float kStep_m = 4.0f;
    auto is_clear = [&](float along_m) {
        const Vec3 foot = sign_foot(road, along_m);
        return std::none_of(taken.begin(), taken.end(), [&](const PieceContext::Clearing& ground) {
            return glm::length(Vec2(foot.x - ground.centre.x, foot.z - ground.centre.z)) < ground.radius_m + kClearing_m;
        });
    };
    for (float shift_m = 0.0f; wanted_m - shift_m >= earliest_m || wanted_m + shift_m <= latest_m; shift_m += kStep_m) {
        if (wanted_m - shift_m >= earliest_m && is_clear(wanted_m - shift_m)) return wanted_m - shift_m;
        if (wanted_m + shift_m <= latest_m && is_clear(wanted_m + shift_m)) return wanted_m + shift_m;
    }
    return wanted_m;
}

void paint(Engine& engine, SceneObject& sign, const char* text, float height_m, float size_m) {
    SceneObject& face = engine.create("BendSignText", &sign);
    face.set_local_position({0.0f, height_m, 0.09f});
    auto& label = face.add<Text3D>();
    label.text = text;
    label.size_m = size_m;
    label.colour = kInk;
    label.one_sided = true;
}
}  // namespace

std::vector<BendSignPlace> bend_sign_places(const Road& road, const std::vector<PieceContext::Clearing>& taken) {
    std::vector<BendSignPlace> places;
    const std::vector<Vec3>& points = road.points();
    float previous_arc_end_m = 0.0f;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const Vec3 in = flat_direction(points[i - 1], points[i]), out = flat_direction(points[i], points[i + 1]);
        const float turn_deg = glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
        const float corner_m = road.along_of_point(i), reach_m = road.bend_reach_m(i, Road::kLaneOffset_m);
        const float arc_start_m = corner_m - reach_m;
        const float earliest_m = previous_arc_end_m + kAfterPreviousArc_m;
        previous_arc_end_m = corner_m + reach_m;
        if (turn_deg < kSharpBend_deg || arc_start_m <= earliest_m) continue;
        const Vec3 right{in.z, 0.0f, -in.x};
        const float along_m = clear_spot_m(road, taken, std::max(arc_start_m - kWarnAhead_m, earliest_m), earliest_m,
                                           arc_start_m - kLatestBeforeArc_m);
        places.push_back({along_m, glm::dot(out, right) > 0.0f});
    }
    return places;
}

std::vector<PieceContext::Clearing> build_bend_signs(Engine& engine, SceneObject& parent, const Road& road,
                                                     const std::vector<PieceContext::Clearing>& taken) {
    std::vector<PieceContext::Clearing> clearings;
    for (const BendSignPlace& place : bend_sign_places(road, taken)) {
        const Vec3 foot = sign_foot(road, place.along_m);
        SceneObject& sign = visual_part(engine, parent, "BendSign", Shape::sign, foot + Vec3(0.0f, 1.5f, 0.0f),
                                        {1.4f, 3.0f, 0.15f}, kBoard);
        sign.set_local_euler_deg({0.0f, road.heading_deg_at(place.along_m) + 180.0f, 0.0f});  // faces the driver
        paint(engine, sign, place.turns_right ? ">>>" : "<<<", 1.05f, 0.5f);
        paint(engine, sign, "SLOW", 0.62f, 0.3f);
        clearings.push_back({foot, kClearing_m});
    }
    return clearings;
}
