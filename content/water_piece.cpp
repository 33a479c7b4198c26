// The piece "water": a lake or a stretch of river beside the road, `size_m = [across, along]`,
// with its surface just above the ground, streaked with ripples, and a volume tagged "water" that
// fails the level when the bus drives in, where it throws up a splash. Place it off the road
// with side and offset_m.
#include <algorithm>

#include "content/course_kit.h"
#include "content/shape_kit.h"
#include "effects/water_splash.h"
#include "game/game_keys.h"
#include "platform/engine.h"

namespace {
constexpr float kDepth_m = 2.5f;
constexpr float kShore_m = 1.5f;
constexpr Colour kWater{0.15f, 0.42f, 0.75f, 1.0f};
constexpr Colour kWaterGlow{0.02f, 0.08f, 0.16f, 1.0f};
constexpr Colour kShore{0.78f, 0.72f, 0.52f, 1.0f};
constexpr Colour kRipple{0.55f, 0.75f, 0.95f, 1.0f};
constexpr Colour kSpray{0.85f, 0.93f, 1.0f, 1.0f};
constexpr float kRippleSpacing_m = 5.0f;

// Pale streaks across the surface, so it reads as water rather than a painted floor.
void add_ripples(Engine& engine, SceneObject& water, float across_m, float along_m) {
    const int rows = std::max(2, static_cast<int>(along_m / kRippleSpacing_m));
    for (int row = 0; row < rows; ++row) {
        const float z = (static_cast<float>(row) + 0.5f) / static_cast<float>(rows) * along_m - 0.5f * along_m;
        const float x = (row % 2 == 0 ? -0.18f : 0.18f) * across_m;
        visual_part(engine, water, "Ripple", Shape::marking, {x, 0.07f, z}, {across_m * 0.35f, 1.0f, 0.25f}, kRipple)
            .get<Visual>()->casts_shadow = false;
    }
}

// Spray where the bus comes in, hidden until then.
void add_splash(Engine& engine, SceneObject& water) {
    water.add<WaterSplash>().splash =
        hidden_effect(engine, water, "Splash", ParticleEffect::Style::splash, kSpray, 4.0f, 2.0f);
}

PiecePlan parse_water(PieceSettings& settings, const PieceSite&, const Road&) {
    const float across_m = settings.number("across_m", 20.0f, 4.0f, 200.0f);
    const float along_m = settings.number("along_m", 40.0f, 4.0f, 400.0f);
    return {[across_m, along_m](PieceContext& ctx) {
                SceneObject& water = ctx.engine.create("Water", &ctx.level_root);
                water.set_local_position(ctx.site.position);
                water.set_local_euler_deg({0.0f, ctx.site.heading_deg, 0.0f});
                water.set_tag(tags::kWater);
                ctx.warn_of("water");
                trigger_box(water, {across_m, kDepth_m, along_m});
                visual_part(ctx.engine, water, "Shore", Shape::marking, {0.0f, 0.02f, 0.0f},
                            {across_m + 2.0f * kShore_m, 1.0f, along_m + 2.0f * kShore_m}, kShore)
                    .get<Visual>()->casts_shadow = false;
                visual_part(ctx.engine, water, "Surface", Shape::marking, {0.0f, 0.05f, 0.0f},
                            {across_m, 1.0f, along_m}, kWater, kWaterGlow)
                    .get<Visual>()->casts_shadow = false;
                add_ripples(ctx.engine, water, across_m, along_m);
                add_splash(ctx.engine, water);
                ctx.keep_clear(ctx.site.position, 0.5f * std::max(across_m, along_m) + kShore_m);
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("water", parse_water);
