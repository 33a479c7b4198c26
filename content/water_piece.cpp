// The piece "water": a lake or a stretch of river beside the road, `size_m = [across, along]`,
// with its surface just above the ground and a volume tagged "water" that fails the level when
// the bus drives in. Place it off the road with side and offset_m.
#include "content/course_kit.h"
#include "content/shape_kit.h"
#include "game/game_keys.h"

namespace {
constexpr float kDepth_m = 2.5f;
constexpr float kShore_m = 1.5f;
constexpr Colour kWater{0.15f, 0.42f, 0.75f, 1.0f};
constexpr Colour kWaterGlow{0.02f, 0.08f, 0.16f, 1.0f};
constexpr Colour kShore{0.78f, 0.72f, 0.52f, 1.0f};

PiecePlan parse_water(PieceSettings& settings, const PieceSite&, const Road&) {
    const float across_m = settings.number("across_m", 20.0f, 4.0f, 200.0f);
    const float along_m = settings.number("along_m", 40.0f, 4.0f, 400.0f);
    return {[across_m, along_m](PieceContext& ctx) {
                SceneObject& water = ctx.engine.create("Water", &ctx.level_root);
                water.set_local_position(ctx.site.position);
                water.set_local_euler_deg({0.0f, ctx.site.heading_deg, 0.0f});
                water.set_tag(tags::kWater);
                trigger_box(water, {across_m, kDepth_m, along_m});
                visual_part(ctx.engine, water, "Shore", Shape::marking, {0.0f, 0.02f, 0.0f},
                            {across_m + 2.0f * kShore_m, 1.0f, along_m + 2.0f * kShore_m}, kShore)
                    .get<Visual>()->casts_shadow = false;
                visual_part(ctx.engine, water, "Surface", Shape::marking, {0.0f, 0.05f, 0.0f},
                            {across_m, 1.0f, along_m}, kWater, kWaterGlow)
                    .get<Visual>()->casts_shadow = false;
                ctx.keep_clear(ctx.site.position, 0.5f * std::max(across_m, along_m) + kShore_m);
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("water", parse_water);
