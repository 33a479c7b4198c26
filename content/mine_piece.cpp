// The piece "mine": a mine on the road (tagged "mine") that takes half the health bar and blows
// up when the bus drives over it. Laying one shows the health bar. Unless `avoid = false`, the
// autopilot passes a mine in its lane in the other lane.
#include <cmath>

#include "content/course_kit.h"
#include "content/course_ui.h"
#include "content/shape_kit.h"
#include "courses/playercontroller.h"
#include "game/game_keys.h"
#include "game/reset_keep_out.h"

namespace {
constexpr Vec3 kMineVolume_m{2.0f, 1.5f, 2.0f};
constexpr float kResetMargin_m = 0.5f;  // Reset sets a bus down this far clear of the mine
constexpr Colour kCasing{0.18f, 0.18f, 0.16f, 1.0f};
constexpr Colour kLamp{1.0f, 0.15f, 0.1f, 1.0f};
constexpr Colour kLampGlow{0.9f, 0.05f, 0.0f, 1.0f};
constexpr Colour kWarning{1.0f, 0.82f, 0.1f, 1.0f};
constexpr Colour kWarningGlow{0.6f, 0.45f, 0.0f, 1.0f};
constexpr int kSpikes = 6;
constexpr float kSwerveBefore_m = 18.0f;
constexpr float kSwerveAfter_m = 16.0f;
constexpr float kSwerveSpeed_kmh = 24.0f;
// The bus in the right-hand lane keeps clear of a mine this far right of the centre line or less.
constexpr float kLaneIsClearBelow_m = 0.2f;

void show_health_bar(SceneObject* bus) {
    auto* score = bus ? bus->get<playercontroller>() : nullptr;
    SceneObject* bar = score ? score->healthbar.get() : nullptr;
    if (bar && bar->parent()) bar->parent()->show();
}

// A mine in the right-hand lane, where the autopilot drives, is passed in the left-hand lane: over
// to it before the mine, alongside, and back after. Elsewhere the bus's own lane is clear of it.
bool is_in_the_lane(float offset_m) { return offset_m >= kLaneIsClearBelow_m; }

void swerve_around(PieceContext& ctx, float offset_m) {
    if (!is_in_the_lane(offset_m)) return;
    const float along = ctx.site.along_m;
    const float left_lane = -Road::kLaneOffset_m;
    const Vec3 over = ctx.road.lane_point(along - kSwerveBefore_m, left_lane);
    const Vec3 alongside = ctx.road.lane_point(along + 4.0f, left_lane);
    const Vec3 back = ctx.road.lane_point(along + kSwerveAfter_m);
    ctx.add_route_step(along - kSwerveBefore_m, pass_through(over, kSwerveSpeed_kmh));
    ctx.add_route_step(along + 4.0f, pass_through(alongside, kSwerveSpeed_kmh));
    ctx.add_route_step(along + kSwerveAfter_m, pass_through(back, kSwerveSpeed_kmh));
}

// Seen from far down the road: a glowing yellow warning ring on the asphalt, a dark casing with
// red spikes round it and a big red lamp on top.
void build_mine_look(Engine& engine, SceneObject& mine) {
    visual_part(engine, mine, "WarningRing", Shape::cylinder, {0.0f, 0.03f, 0.0f}, {2.8f, 0.06f, 2.8f}, kWarning,
                kWarningGlow)
        .get<Visual>()->casts_shadow = false;
    visual_part(engine, mine, "Casing", Shape::cylinder, {0.0f, 0.2f, 0.0f}, {1.5f, 0.4f, 1.5f}, kCasing);
    for (int spike = 0; spike < kSpikes; ++spike) {
        const float angle = kTau * static_cast<float>(spike) / static_cast<float>(kSpikes);
        const Vec3 at{0.6f * std::sin(angle), 0.55f, 0.6f * std::cos(angle)};
        visual_part(engine, mine, "Spike", Shape::cone, at, {0.22f, 0.35f, 0.22f}, kLamp, kLampGlow);
    }
    visual_part(engine, mine, "Lamp", Shape::sphere, {0.0f, 0.6f, 0.0f}, Vec3(0.6f), kLamp, kLampGlow);
}

PiecePlan parse_mine(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const bool avoid = settings.flag("avoid", true);
    if (avoid && is_in_the_lane(site_offset_m(site, road)))
        check_clear_of_bends(settings, road, site.along_m - kSwerveBefore_m, site.along_m + kSwerveAfter_m, "at_m");
    return {[avoid](PieceContext& ctx) {
                SceneObject& mine = ctx.engine.create("Mine", &ctx.level_root);
                mine.set_local_position(ctx.site.position);
                mine.set_tag(tags::kMine);
                trigger_box(mine, kMineVolume_m);
                mine.add<ResetKeepOut>().reach_m = kMineVolume_m.z * 0.5f + kResetMargin_m;
                build_mine_look(ctx.engine, mine);
                show_health_bar(ctx.driven_bus());
                ctx.warn_of("mine", static_cast<int>(std::ceil(1.0f / playercontroller::kMineDamage)));
                if (avoid) swerve_around(ctx, site_offset_m(ctx.site, ctx.road));
            },
            6.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("mine", parse_mine);
