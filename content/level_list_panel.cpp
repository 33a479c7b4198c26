#include "content/level_list_panel.h"

#include <string>

#include "content/frontend_kit.h"
#include "content/shipped_levels.h"
#include "frontend/best_time_labels.h"
#include "frontend/locked_level_hint.h"
#include "game/game_keys.h"

namespace {
constexpr int kColumns = 5;
constexpr float kColumnStep_px = 220.0f;
constexpr float kRowCentres_px[] = {-95.0f, 125.0f};  // from the screen centre
constexpr Vec2 kFrame_px{196.0f, 205.0f};
constexpr Vec2 kButton_px{164.0f, 104.0f};
constexpr float kButtonRise_px = 42.0f;   // the button sits in the frame's upper part
constexpr float kBestTimeDrop_px = 26.0f; // the best time between the button and the stars
constexpr float kStarsDrop_px = 66.0f;    // the star row in its lower part
constexpr float kStarStep_px = 48.0f;
constexpr float kCornerDrop_px = kButton_px.y * 0.5f - 14.0f;  // a corner mark's centre below the button's top
constexpr Vec2 kLockCorner_px{62.0f, -kButtonRise_px - kCornerDrop_px};   // the button's top right corner
constexpr Vec2 kBadgeCorner_px{-62.0f, -kButtonRise_px - kCornerDrop_px}; // its top left corner

Vec2 tile_centre(int index) {
    const int column = index % kColumns;
    return {(column - (kColumns - 1) * 0.5f) * kColumnStep_px, kRowCentres_px[index / kColumns]};
}

// Three star icons in a row below the button; `colour` tells the earned ones from the slots.
SceneObject& build_star_row(Engine& engine, SceneObject& entry, std::string name, Vec2 centre, Colour colour,
                            bool shown) {
    SceneObject& row = ui_group(engine, &entry, std::move(name));
    for (int star = 0; star < 3; ++star) {
        const float x = centre.x + (star - 1) * kStarStep_px;
        ui_image(engine, &row, "Star " + std::to_string(star + 1), "star", ui_centre(x, centre.y + kStarsDrop_px, 44, 44), colour)
            .object()
            .set_shown(shown);
    }
    return row;
}

// Entry children, in the order the list reads them: 0 frame, 1 empty star slots, 2 the button
// (the list enables and disables it), 3 the earned stars (the list shows them, all hidden here).
SceneObject& build_entry(Engine& engine, SceneObject& grid, LevelSelectionScript& list, int index) {
    const Vec2 at = tile_centre(index);
    const std::string number = std::to_string(index + 1);
    SceneObject& entry = ui_group(engine, &grid, "Level " + number);
    ui_panel(engine, &entry, "Frame", ui_centre(at.x, at.y, kFrame_px.x, kFrame_px.y));
    build_star_row(engine, entry, "Star Slots", at, Colour(1.0f, 1.0f, 1.0f, 0.18f), true);
    ui_button(engine, &entry, "Level " + number + " Button", number,
              ui_centre(at.x, at.y - kButtonRise_px, kButton_px.x, kButton_px.y),
              {bind_operation(list, "LevelButtonClicked", index)}, index % 2 == 0 ? palette::kButton : frontend_colours::kPurple);
    list.Stars.push_back(build_star_row(engine, entry, "Stars", at, palette::kGold, false));
    return entry;
}

// After the entry's own children, which the list reads by index.
void build_best_time(Engine& engine, SceneObject& entry, BestTimeLabels& labels, int index) {
    const Vec2 at = tile_centre(index);
    UiText& best = ui_text(engine, &entry, "Level " + std::to_string(index + 1) + " Best Time", "",
                           ui_centre(at.x, at.y + kBestTimeDrop_px, kFrame_px.x - 8.0f, 30.0f), 20.0f, palette::kGold);
    best.object().hide();
    labels.Labels.push_back(&best);
}
}  // namespace

LevelSelectionScript& build_level_list_panel(Engine& engine) {
    SceneObject& panel = ui_panel(engine, nullptr, "Level Selection", ui_centre(0, 20, 1220, 620),
                                  Colour{palette::kPanel.r, palette::kPanel.g, palette::kPanel.b, 1.0f});
    auto& list = panel.add<LevelSelectionScript>();
    UiText& title = ui_text(engine, &panel, "Level Title", "Choose a Level", ui_centre(0, -245, 800, 70), 52.0f, palette::kGold);

    SceneObject& grid = ui_group(engine, &panel, "Level Grid");
    auto& best_times = panel.add<BestTimeLabels>();
    for (int i = 0; i < kLevelCount; ++i) build_best_time(engine, build_entry(engine, grid, list, i), best_times, i);
    // One lock per level in level order, over the button's corner so its number still shows. A
    // lock is a button of its own: pressing a locked level says what opens it.
    auto& hint = panel.add<LockedLevelHint>();
    UiText& hint_text = ui_text(engine, &panel, "Locked Hint", "", ui_centre(0, 270, 900, 44), 30.0f, palette::kWhite);
    hint_text.object().hide();
    hint.HintText = &hint_text;
    SceneObject& locks = ui_group(engine, &panel, "Locks");
    for (int i = 0; i < kLevelCount; ++i) {
        const Vec2 at = tile_centre(i) + kLockCorner_px;
        UiButton& lock = ui_button(engine, &locks, "Lock " + std::to_string(i + 1), "", ui_centre(at.x, at.y, 64, 64),
                                   {bind_operation(hint, "LockPressed", i)}, palette::kGold);
        lock.sprite = "lock";
        // The locked tile itself answers too: an unseen button over it, going with its lock.
        const Vec2 tile = tile_centre(i) - Vec2(0.0f, kButtonRise_px);
        ui_button(engine, &lock.object(), "Level " + std::to_string(i + 1) + " Locked Tile", "",
                  ui_centre(tile.x, tile.y, kButton_px.x, kButton_px.y), {bind_operation(hint, "LockPressed", i)},
                  Colour(0.0f));
    }
    // A level whose file cannot be played shows a "!" on its tile and cannot be chosen; the
    // reason is in the log.
    for (int i = 0; i < kLevelCount; ++i) {
        if (!is_level_broken(i)) continue;
        const Vec2 at = tile_centre(i) + kBadgeCorner_px;
        UiImage& badge = ui_image(engine, &panel, "Level " + std::to_string(i + 1) + " Unplayable", "circle",
                                  ui_centre(at.x, at.y, 52, 52), palette::kStop);
        ui_text(engine, &badge.object(), "Unplayable Mark", "!", ui_centre(at.x, at.y, 52, 52), 40.0f);
        list.unplayable_levels.push_back(i);
    }
    // Beside the title, clear of the second row's stars.
    UiButton& back = ui_button(engine, &panel, "Level Back", "Back", ui_centre(-470, -245, 200, 80),
                               {bind_operation(list, "BackButtonClicked")}, palette::kStop);
    back.sprite = "home";

    list.LevelParent = grid;
    list.Locks = locks;
    // Hidden while the chosen level loads, so nothing else can be pressed.
    list.buttondisabled = {back.object(), grid, locks, title.object()};
    panel.hide();
    return list;
}
