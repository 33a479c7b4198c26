// The piece "fail_zone": a place beside the road that fails the level when the bus enters it,
// `style = "drop"` (a dark pit where the ground falls away) or "barrier" (a striped barrier the
// bus must not run into), `size_m` across and along the road.
#include "content/course_kit.h"
#include "content/shape_kit.h"
#include "courses/stunt_fail_script.h"
#include "platform/engine.h"

namespace {
constexpr float kVolumeHeight_m = 3.0f;
constexpr Colour kPit{0.06f, 0.05f, 0.05f, 1.0f};
constexpr Colour kPitEdge{0.9f, 0.75f, 0.1f, 1.0f};
constexpr Colour kRed{0.85f, 0.15f, 0.12f, 1.0f};
constexpr Colour kWhite{0.95f, 0.95f, 0.95f, 1.0f};

void build_drop(Engine& engine, SceneObject& zone, float across_m, float along_m) {
    visual_part(engine, zone, "Edge", Shape::marking, {0.0f, 0.02f, 0.0f}, {across_m + 1.0f, 1.0f, along_m + 1.0f},
                kPitEdge)
        .get<Visual>()->casts_shadow = false;
    visual_part(engine, zone, "Pit", Shape::marking, {0.0f, 0.04f, 0.0f}, {across_m, 1.0f, along_m}, kPit)
        .get<Visual>()->casts_shadow = false;
}

// Blocks in alternating colours along the zone's length.
void build_barrier(Engine& engine, SceneObject& zone, float across_m, float along_m) {
    const int blocks = std::max(1, static_cast<int>(along_m / 2.0f));
    const float block_m = along_m / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        const float z = -0.5f * along_m + block_m * (static_cast<float>(i) + 0.5f);
        visual_part(engine, zone, "Block", Shape::box, {0.0f, 0.6f, z}, {across_m, 1.2f, block_m * 0.95f},
                    i % 2 ? kWhite : kRed);
    }
}

PiecePlan parse_fail_zone(PieceSettings& settings, const PieceSite&, const Road&) {
    const std::string style = settings.text("style", "drop", {"drop", "barrier"});
    const float across_m = settings.number("across_m", 8.0f, 0.5f, 100.0f);
    const float along_m = settings.number("along_m", 20.0f, 1.0f, 300.0f);
    return {[style, across_m, along_m](PieceContext& ctx) {
                SceneObject& zone = ctx.engine.create(style == "drop" ? "Drop" : "Barrier", &ctx.level_root);
                zone.set_local_position(ctx.site.position);
                zone.set_local_euler_deg({0.0f, ctx.site.heading_deg, 0.0f});
                trigger_box(zone, {across_m, kVolumeHeight_m, along_m});
                zone.add<StuntFailScript>();
                if (style == "drop") build_drop(ctx.engine, zone, across_m, along_m);
                else build_barrier(ctx.engine, zone, across_m, along_m);
                ctx.keep_clear(ctx.site.position, 0.5f * std::max(across_m, along_m) + 1.0f);
                ctx.warn_of(style == "drop" ? "drops" : "barriers");
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("fail_zone", parse_fail_zone);
