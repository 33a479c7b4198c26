#include "content/course_ui.h"

#include "content/ui_kit.h"
#include "courses/mine_hit_notice.h"
#include "courses/playercontroller.h"
#include "courses/points_target_text.h"
#include "courses/pop_up_text.h"
#include "game/game_keys.h"

namespace {
constexpr Colour kHealthColour{0.25f, 0.85f, 0.3f, 1.0f};
constexpr Colour kMessageColour{1.0f, 0.35f, 0.3f, 1.0f};

// Below the pause and camera buttons on the right, clear of the level clock in the middle.
UiText& build_points_readout(Engine& engine, SceneObject& canvas) {
    SceneObject& panel = ui_panel(engine, &canvas, "PointsPanel", ui_rect(0, 0, 130, 50, 220, 64));
    ui_image(engine, &panel, "PointsCoin", "coin", ui_rect(0, 0, 50, 50, 44, 44), palette::kGold);
    ui_text(engine, &panel, "PointsLabel", "Points", ui_rect(0, 0, 120, 34, 120, 24), 20.0f, palette::kGrey);
    UiText& points = ui_text(engine, &panel, course_ui::kCoinsText, "0", ui_rect(0, 0, 125, 60, 90, 36), 32.0f, palette::kGold);
    points.align = TextAlign::right;
    UiText& target = ui_text(engine, &panel, "PointsTarget", "", ui_rect(0, 0, 205, 62, 62, 30), 18.0f, palette::kGrey);
    target.align = TextAlign::left;
    panel.add<PointsTargetText>().Text = &target;
    return points;
}

// A gold text that rises a little while it shows, at `rect`.
SceneObject& build_pop_up(Engine& engine, SceneObject& canvas, const char* name, const char* text, UiRect rect,
                          float font_px) {
    UiText& pop_up = ui_text(engine, &canvas, name, text, rect, font_px, palette::kGold);
    pop_up.set_enabled(false);
    pop_up.object().add<Animator>().set_bool(anim_flags::kIsCoin, false);
    pop_up.object().add<PopUpText>().rise_px = 20.0f;  // up towards its clock, not onto it
    return pop_up.object();
}

// A frame with the bar inside, on the right under the top buttons (the minimap has the left); the
// bar's local x scale is the health left.
SceneObject& build_health_bar(Engine& engine, SceneObject& canvas) {
    SceneObject& frame = ui_panel(engine, &canvas, course_ui::kHealthBarFrame, ui_rect(1, 0, -130, 185, 220, 40));
    // Above the frame, over the sky: light letters on a dim backdrop, as the hint line's.
    UiText& label = ui_text(engine, &frame, "HealthLabel", "Health", ui_rect(1, 0, -130, 155, 200, 22), 20.0f);
    label.backdrop = palette::kHintBackdrop;
    UiImage& bar = ui_image(engine, &frame, course_ui::kHealthBar, "", ui_rect(1, 0, -130, 185, 200, 22), kHealthColour);
    frame.hide();
    return bar.object();
}

// Between the clocks and the hint line, over the sky, where the eye is while driving and clear of
// the coin and checkpoint pop-ups.
void build_mine_hit_notice(Engine& engine, SceneObject& canvas, SceneObject& health_bar) {
    UiText& line = ui_text(engine, &canvas, "MineHitNotice", "", ui_rect(0.5f, 0.0f, 0.0f, 112.0f, 760.0f, 32.0f),
                           24.0f, kMessageColour);
    line.backdrop = palette::kHintBackdrop;
    auto& notice = line.object().add<MineHitNotice>();
    notice.healthbar = health_bar;
    notice.Text = &line;
}

// The fireball rises from the road to over a bus's roof, so it shows round the bus that set it off.
SceneObject& build_mine_explosion(Engine& engine, SceneObject* parent) {
    SceneObject& blast = engine.create("MineExplosion", parent);
    SceneObject& fireball = engine.create("Fireball", &blast);
    fireball.set_local_position({0.0f, 2.0f, 0.0f});
    auto& effect = fireball.add<ParticleEffect>();
    effect.style = ParticleEffect::Style::explosion;
    effect.radius_m = 7.0f;
    effect.duration_s = 2.0f;
    return blast;
}
}  // namespace

Template mine_explosion_template() { return {"MineExplosion", build_mine_explosion}; }

void build_course_ui(Engine& engine, SceneObject& canvas, SceneObject& cars) {
    sound_object(engine, nullptr, names::kCoinsPick, "coin", false, 0.4f);
    sound_object(engine, nullptr, names::kMineSound, "blast", false, 1.5f);
    UiText& points = build_points_readout(engine, canvas);
    // The coin's under the level clock, above the hint line; the checkpoint's over the road right of
    // the bus, below the clocks and the hint line, where the eye is as the bus goes through the gate.
    SceneObject& coin_pop_up =
        build_pop_up(engine, canvas, course_ui::kCoinsPopUp, "+100", ui_rect(0, 0, 350, 125, 200, 44), 36.0f);
    SceneObject& checkpoint_pop_up =
        build_pop_up(engine, canvas, course_ui::kCheckPointPopUp, "+15 s", ui_rect(0.5f, 0, 210, 310, 200, 60), 48.0f);
    SceneObject& health_bar = build_health_bar(engine, canvas);
    build_mine_hit_notice(engine, canvas, health_bar);
    // Shown with no text: the finish line finds it by name when it starts, and fills it in.
    ui_text(engine, &canvas, names::kNotEnoughPoints, "", ui_rect(0.5f, 0.45f, 0, 0, 1000, 90), 60.0f, kMessageColour);
    for (SceneObject* bus : cars.children()) {
        auto* score = bus->get<playercontroller>();
        if (!score) continue;
        score->coinstext = &points;
        score->CoinsPopUpText = coin_pop_up;
        score->CheckPointPopUpText = checkpoint_pop_up;
        score->MineExplosionParticle = mine_explosion_template();
        score->healthbar = health_bar;
    }
}
