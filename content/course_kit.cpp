/*
 * Builds parts that course pieces put on the road, and checks a stretch of road for bends while a
 * piece's settings are parsed. An object from across_road has its x axis across the road and its z
 * axis along it, and build_arch and trigger_box lay out their parts in that local frame. The
 * caller makes and owns the placement; the functions here add children and components to it.
 */
#include "content/course_kit.h"

#include <cmath>

#include "content/effect_kit.h"
#include "content/level_route.h"
#include "content/shape_kit.h"
#include "courses/coin_spin.h"
#include "game/guide_target.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "game/game_keys.h"
#include "platform/vehicle_kit.h"

namespace {
constexpr float kPostWidth_m = 0.8f;
// The banner's underside (6.6 m) clears the chase camera behind a standing bus (about 5.4 m up),
// so a bus stopped or reset just past a gate does not see nothing but banner.
constexpr float kArchHeight_m = 8.0f;
constexpr float kBannerDepth_m = 0.6f;
constexpr float kBannerHeight_m = 1.4f;
}  // namespace

Collider& trigger_box(SceneObject& object, Vec3 size_m) {
    auto& collider = object.add<Collider>();
    collider.is_trigger = true;
    collider.size = size_m;
    collider.centre = {0.0f, size_m.y * 0.5f, 0.0f};
    return collider;
}

SceneObject& across_road(Engine& engine, SceneObject& parent, std::string name, const Road& road, float along_m) {
    SceneObject& object = engine.create(std::move(name), &parent);
    // Position and heading are local, so the parent must sit unturned at the origin for the object
    // to land on the road.
    object.set_local_position(road.point_at(along_m));
    object.set_local_euler_deg({0.0f, road.heading_deg_at(along_m), 0.0f});
    return object;
}

void build_arch(Engine& engine, SceneObject& arch, float road_width_m, Colour posts, Colour banner, Colour glow) {
    // Distance from the centre line to a post's middle. On a 10 m road it is 5.8 m, so the posts'
    // inner faces stand 0.4 m off the road edge and the banner, 12.4 m long, ends flush with their
    // outer faces.
    const float half_span = road_width_m * 0.5f + kPostWidth_m;
    for (float side : {-1.0f, 1.0f})
        visual_part(engine, arch, "Post", Shape::box, {side * half_span, kArchHeight_m * 0.5f, 0.0f},
                    {kPostWidth_m, kArchHeight_m, kPostWidth_m}, posts);
    visual_part(engine, arch, "Banner", Shape::box, {0.0f, kArchHeight_m - kBannerHeight_m * 0.5f, 0.0f},
                {2.0f * half_span + kPostWidth_m, kBannerHeight_m, kBannerDepth_m}, banner, glow);
}

float site_offset_m(const PieceSite& site, const Road& road) {
    return glm::dot(site.position - road.point_at(site.along_m), road.right_at(site.along_m));
}

void mark_course_goal(SceneObject& object, std::string far_hint, std::string near_hint) {
    object.add<MapMark>();
    auto& goal = object.add<GuideTarget>();
    goal.far_hint = std::move(far_hint);
    goal.near_hint = std::move(near_hint);
}

void check_clear_of_bends(PieceSettings& settings, const Road& road, float from_m, float to_m, std::string_view key) {
    constexpr float kSample_m = 1.0f;
    // The extra half sample lets a last step past the end be clamped to it: from 10 to 12.6 m the
    // samples are 10, 11, 12 and 12.6. A stretch ending at 12.4 stops at 12, within half a metre.
    for (float along_m = from_m; along_m <= to_m + 0.5f * kSample_m; along_m += kSample_m) {
        if (!is_at_a_bend(road, std::min(along_m, to_m))) continue;
        settings.error(key, "runs into a bend between " + format_float(std::round(from_m)) + " and " +
                                format_float(std::round(to_m)) + " m, where the autopilot drives an arc");
        return;
    }
}

RouteStep pass_through(Vec3 point, float speed_kmh) {
    RouteStep step;
    step.point = point;
    step.speed_kmh = speed_kmh;
    return step;
}

void build_coin_parts(Engine& engine, SceneObject& coin, const CoinLook& look) {
    trigger_box(coin, look.volume_m);
    // Must come before the disc, which is then child 1; without a sparkle the disc becomes child
    // 0.
    if (look.with_sparkle)
        hidden_effect(engine, coin, "PickUpEffect", ParticleEffect::Style::sparkle, look.colour, 1.5f, 0.8f)
            .set_local_position({0.0f, look.height_m, 0.0f});
    SceneObject& mesh = visual_part(engine, coin, "CoinMesh", Shape::cylinder, {0.0f, look.height_m, 0.0f}, look.size_m,
                                    look.colour, look.glow);
    mesh.set_local_euler_deg({90.0f, 0.0f, 0.0f});
    mesh.add<CoinSpin>();
    add_glow(mesh);  // glows yellow from its first frame on
}
