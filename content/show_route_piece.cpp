// "show_route": a "Route" button among the driving controls that reveals glowing arrows along the
// lane ahead, from the site's distance along the road.
//   length_m = 120     how far the arrows run, 20..600
#include <algorithm>

#include "content/effect_kit.h"
#include "content/level_kit.h"
#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "effects/test_script.h"
#include "flow/gameplay_script.h"

namespace {
constexpr float kArrowSpacing_m = 8.0f;
constexpr Colour kArrow{0.2f, 0.9f, 1.0f, 1.0f};

// A chevron of two glowing bars pointing along the lane.
void build_arrow(PieceContext& ctx, SceneObject& path, float along_m) {
    SceneObject& arrow = ctx.engine.create("RouteArrow", &path);
    arrow.set_local_position(ctx.road.lane_point(along_m) + Vec3(0, 0.03f, 0));
    arrow.set_local_euler_deg({0.0f, ctx.road.heading_deg_at(along_m), 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& bar = visual_part(ctx.engine, arrow, "Bar", Shape::marking, {side * 0.45f, 0, -0.4f},
                                       {0.35f, 0.02f, 1.6f}, kArrow, Colour(Vec3(kArrow) * 0.8f, 1.0f));
        bar.set_local_euler_deg({0.0f, -side * 35.0f, 0.0f});
    }
}

// Under the Reset button, in the sky, clear of the road and the roadside the driver reads and of
// the autopilot's badge; shown with the other driving controls once the level's controller takes
// it in.
void build_button(PieceContext& ctx, SceneObject& path) {
    SceneObject& holder = ctx.engine.create("ShowRoute", &ctx.level_root);
    auto& reveal = holder.add<TestScript>();
    reveal.path = path;
    UiButton& button = ui_button(ctx.engine, &holder, "ShowRouteButton", "Route", ui_rect(1, 0, -340, 108, 160, 44),
                                 {bind_operation(reveal, "buttonClicked")}, palette::kButton);
    button.sprite = "arrow_up";
    if (GameplayScript* controller = ctx.level_controller()) {
        button.object().hide();
        controller->GameButtons.push_back(button.object());
    }
}

PiecePlan parse_show_route(PieceSettings& settings, const PieceSite&, const Road&) {
    const float length_m = settings.number("length_m", 120.0f, 20.0f, 600.0f);
    return {[length_m](PieceContext& ctx) {
                SceneObject& path = ctx.engine.create("RoutePath", &ctx.level_root);
                const float end_m = std::min(ctx.road.length_m(), ctx.site.along_m + length_m);
                for (float along_m = ctx.site.along_m; along_m <= end_m; along_m += kArrowSpacing_m)
                    build_arrow(ctx, path, along_m);
                path.hide();
                build_button(ctx, path);
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("show_route", parse_show_route);
