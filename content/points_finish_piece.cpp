// The piece "points_finish": the finish line across the road, a chequered arch with the points
// finish's trigger volume. The level's points target decides there whether the level completes.
// It is a mission: after a passenger stop in the file it stays hidden until the stop is done.
#include "content/course_kit.h"
#include "content/shape_kit.h"
#include "courses/stunt_final_position.h"
#include "game/guide_target.h"
#include "platform/engine.h"

namespace {
constexpr Vec3 kLineDepth_m{0.0f, 5.0f, 3.0f};
constexpr Colour kPosts{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Colour kBanner{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Colour kBannerGlow{0.25f, 0.25f, 0.25f, 1.0f};
constexpr Colour kChequer{0.08f, 0.08f, 0.08f, 1.0f};

// Black squares painted across the road under the arch.
void paint_chequers(Engine& engine, SceneObject& finish, float road_width_m) {
    constexpr float kSquare_m = 1.0f;
    const int across = static_cast<int>(road_width_m / kSquare_m);
    for (int row = 0; row < 2; ++row)
        for (int i = (row % 2); i < across; i += 2) {
            const float x = -0.5f * road_width_m + kSquare_m * (static_cast<float>(i) + 0.5f);
            visual_part(engine, finish, "Chequer", Shape::marking, {x, 0.06f, kSquare_m * (static_cast<float>(row) - 0.5f)},
                        {kSquare_m, 1.0f, kSquare_m}, kChequer)
                .get<Visual>()->casts_shadow = false;
        }
}

PiecePlan parse_points_finish(PieceSettings&, const PieceSite&, const Road&) {
    return {[](PieceContext& ctx) {
                SceneObject& finish = across_road(ctx.engine, ctx.level_root, "FinishLine", ctx.road, ctx.site.along_m);
                build_arch(ctx.engine, finish, ctx.road.width_m(), kPosts, kBanner, kBannerGlow);
                mark_course_goal(finish, "Drive to the finish line", "Cross the line with enough points");
                // Past the line with the level still on, the points fell short: say what to do.
                finish.get<GuideTarget>()->behind_hint = "Not enough points: go back for coins";
                paint_chequers(ctx.engine, finish, ctx.road.width_m());
                SceneObject& volume = ctx.engine.create("FinishVolume", &finish);
                trigger_box(volume, {ctx.road.width_m(), kLineDepth_m.y, kLineDepth_m.z});
                volume.add<StuntFinalPosition>();
                ctx.mission_root = &finish;
                ctx.add_checklist_step("Cross the finish line", finish, nullptr, true);
                ctx.keep_clear(finish.position(), ctx.road.width_m() * 0.5f + 3.0f);
            },
            10.0f, true};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("points_finish", parse_points_finish);
