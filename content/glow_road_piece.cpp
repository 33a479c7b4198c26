// "glow_road": a stretch of road surface glowing yellow, then drifting between magenta and yellow.
// It starts at the site's distance along the road and follows the road through its bends.
//   length_m = 40     how far it runs, 10..200
#include <algorithm>
#include <cmath>

#include "content/effect_kit.h"
#include "content/level_kit.h"
#include "content/shape_kit.h"
#include "effects/emission_script_road.h"

namespace {
constexpr float kPatch_m = 10.0f;  // one glowing patch; short enough to follow a bend
constexpr Colour kSurface{0.16f, 0.16f, 0.18f, 1.0f};

void build_patch(PieceContext& ctx, SceneObject& strip, float from_m, float to_m) {
    const Vec3 a = ctx.road.point_at(from_m), b = ctx.road.point_at(to_m);
    SceneObject& patch = visual_part(ctx.engine, strip, "GlowPatch", Shape::marking, (a + b) * 0.5f + Vec3(0, 0.02f, 0),
                                     {ctx.road.width_m() * 0.8f, 0.02f, glm::length(b - a) + 0.4f}, kSurface);
    patch.set_local_euler_deg({0.0f, heading_deg(a, b), 0.0f});
    patch.add<EmissionScriptRoad>().BallMat = patch.get<Visual>();
}

PiecePlan parse_glow_road(PieceSettings& settings, const PieceSite&, const Road&) {
    const float length_m = settings.number("length_m", 40.0f, 10.0f, 200.0f);
    return {[length_m](PieceContext& ctx) {
                SceneObject& strip = ctx.engine.create("GlowRoad", &ctx.level_root);
                const float end_m = std::min(ctx.road.length_m(), ctx.site.along_m + length_m);
                for (float from_m = ctx.site.along_m; from_m < end_m - 0.5f; from_m += kPatch_m)
                    build_patch(ctx, strip, from_m, std::min(end_m, from_m + kPatch_m));
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("glow_road", parse_glow_road);
