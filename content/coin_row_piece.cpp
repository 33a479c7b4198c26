// The piece "coins": a row of `count` coins `spacing_m` apart along the road from the piece's
// site, keeping its lateral place (side and offset_m), each worth 100 points to playercontroller.
// A coin is a trigger tagged "Coins" whose child 0 is the pick-up sparkle (hidden until picked)
// and child 1 the coin's visible mesh, spinning. The autopilot drives through every coin of the
// row, and from a row off its lane back into the right-hand lane.
#include <cmath>
#include <string>

#include "content/course_kit.h"
#include "game/game_keys.h"
#include "platform/engine.h"

namespace {
constexpr CoinLook kCoinLook{{2.6f, 3.5f, 2.6f}, 1.7f, {1.3f, 0.22f, 1.3f}, {1.0f, 0.8f, 0.15f, 1.0f}, {0.45f, 0.32f, 0.0f, 1.0f}};
constexpr float kOffTheLane_m = 1.0f;
constexpr float kBackInLane_m = 16.0f;  // after the row's last coin

// A row away from the right-hand lane, where the autopilot drives, leads it back afterwards.
bool is_off_the_lane(const PieceSite& site, const Road& road) {
    return std::abs(site_offset_m(site, road) - Road::kLaneOffset_m) > kOffTheLane_m;
}

void build_coin(Engine& engine, SceneObject& row, Vec3 at, float heading_deg, size_t number) {
    SceneObject& coin = engine.create("Coin " + std::to_string(number), &row);
    coin.set_local_position(at);
    coin.set_local_euler_deg({0.0f, heading_deg, 0.0f});
    coin.set_tag(tags::kCoins);
    build_coin_parts(engine, coin, kCoinLook);
}

PiecePlan parse_coins(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const int count = settings.integer("count", 5, 1, 60);
    const float spacing_m = settings.number("spacing_m", 8.0f, 2.0f, 60.0f);
    const float speed_kmh = settings.number("speed_kmh", 35.0f, 10.0f, 70.0f);
    const float last_m = site.along_m + spacing_m * static_cast<float>(count - 1);
    if (last_m > road.length_m()) settings.error("count", "the row runs past the end of the road");
    else {
        const float back_m = is_off_the_lane(site, road) ? kBackInLane_m : 0.0f;
        check_clear_of_bends(settings, road, site.along_m, last_m + back_m, "at_m");
    }
    return {[count, spacing_m, speed_kmh](PieceContext& ctx) {
                SceneObject& row = ctx.engine.create("Coins", &ctx.level_root);
                const float offset_m = site_offset_m(ctx.site, ctx.road);
                for (int i = 0; i < count; ++i) {
                    const float along_m = ctx.site.along_m + spacing_m * static_cast<float>(i);
                    const Vec3 at = ctx.road.lane_point(along_m, offset_m);
                    build_coin(ctx.engine, row, at, ctx.road.heading_deg_at(along_m), static_cast<size_t>(i + 1));
                    ctx.add_route_step(along_m, pass_through(at, speed_kmh));
                }
                if (is_off_the_lane(ctx.site, ctx.road)) {
                    const float back_m = ctx.site.along_m + spacing_m * static_cast<float>(count - 1) + kBackInLane_m;
                    ctx.add_route_step(back_m, pass_through(ctx.road.lane_point(back_m), speed_kmh));
                }
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("coins", parse_coins);
