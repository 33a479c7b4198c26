// The piece "bonus_coin": one large coin off the racing line (by default on the far side of the
// road) that counts its own 500 points on a line of the gameplay screen, "Bonus coin" with its
// number in road order, then "not yet taken" until the bus takes it and the coin's score after,
// and vanishes when taken. Its points are its own: they do not count toward the level's points
// target, so the autopilot leaves it where it is.
#include <string>

#include "content/course_kit.h"
#include "content/ui_kit.h"
#include "courses/coin_script.h"
#include "platform/engine.h"

namespace {
// No sparkle: the coin hides itself when taken, and an effect on it would go with it.
constexpr CoinLook kBonusLook{{3.4f, 4.0f, 3.4f}, 2.2f, {2.1f, 0.3f, 2.1f}, {1.0f, 0.55f, 0.1f, 1.0f}, {0.55f, 0.2f, 0.0f, 1.0f}, false};
constexpr float kRowHeight_px = 44.0f;
constexpr float kLowestLine_px = 380.0f;
constexpr const char* kNotYetTaken = "not yet taken";

// The level builds its pieces last to first, so the k-th bonus coin built (from 0) is the k-th
// from the end of the road: its line goes k lines up from the lowest, and the lines read in road
// order from the top, under the health bar on the right.
UiText& build_bonus_line(Engine& engine, SceneObject& level_root, int k) {
    const float y = kLowestLine_px - kRowHeight_px * static_cast<float>(k);
    SceneObject& line = ui_panel(engine, &level_root, "BonusCoinLine " + std::to_string(k + 1), ui_rect(1, 0, -170, y, 300, 40));
    ui_text(engine, &line, "BonusCoinLabel", "Bonus coin", ui_rect(1, 0, -240, y, 160, 34), 22.0f, palette::kGrey);
    // Not a score of 0: the coin is still out there to take.
    return ui_text(engine, &line, "BonusCoinText", kNotYetTaken, ui_rect(1, 0, -90, y, 140, 34), 20.0f, palette::kGold);
}

// Names the lines "Bonus coin 1", "Bonus coin 2"... top down, in road order, so two lines never
// read the same; a lone coin's line is plain "Bonus coin". Run after each coin is built, as the
// numbers shift while coins nearer the start are added.
void number_bonus_lines(SceneObject& level_root, int count) {
    for (int k = 0; k < count; ++k) {
        SceneObject* line = level_root.child("BonusCoinLine " + std::to_string(k + 1));
        SceneObject* label_object = line ? line->child("BonusCoinLabel") : nullptr;
        UiText* label = label_object ? label_object->get<UiText>() : nullptr;
        if (label) label->text = count == 1 ? "Bonus coin" : "Bonus coin " + std::to_string(count - k);
    }
}

int bonus_coins_in(const SceneObject& level_root) {
    int count = 0;
    for (const SceneObject* child : level_root.children()) count += child->name() == "BonusCoin" ? 1 : 0;
    return count;
}

PiecePlan parse_bonus_coin(PieceSettings&, const PieceSite&, const Road&) {
    return {[](PieceContext& ctx) {
                const int k = bonus_coins_in(ctx.level_root);
                SceneObject& coin = ctx.engine.create("BonusCoin", &ctx.level_root);
                coin.set_local_position(ctx.site.position);
                coin.set_local_euler_deg({0.0f, ctx.site.heading_deg, 0.0f});
                build_coin_parts(ctx.engine, coin, kBonusLook);
                coin.add<CoinScript>().coinstext = &build_bonus_line(ctx.engine, ctx.level_root, k);
                number_bonus_lines(ctx.level_root, k + 1);
            },
            4.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("bonus_coin", parse_bonus_coin);
