/*
 * Runs the level list. At start it reads the progress and stars from the settings store and sets
 * locks, buttons, star icons and keyboard focus to match. A press on a level stores the choice,
 * hides buttons and hands over to the loading screen, with an advert on top if one is ready. The
 * start steps build on each other: everything is first locked and enabled, then opened or disabled
 * by progress, and the unplayable levels come last.
 */
#include "frontend/level_selection_script.h"

#include <algorithm>
#include <string>

#include "frontend/main_menu_script_new.h"
#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LevelSelectionScript);

namespace {
constexpr int kMostStars = 3;
}

void LevelSelectionScript::describe(Kind<LevelSelectionScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("LevelButtonClicked", &LevelSelectionScript::LevelButtonClicked);
    kind.op("SelectButtonClicked", &LevelSelectionScript::SelectButtonClicked);
    kind.op("BackButtonClicked", &LevelSelectionScript::BackButtonClicked);
    kind.field("Stars", &LevelSelectionScript::Stars);
    kind.field("buttondisabled", &LevelSelectionScript::buttondisabled);
    kind.field("loadingscreenscript", &LevelSelectionScript::loadingscreenscript);
    kind.field("sound", &LevelSelectionScript::sound);
    kind.field("Locks", &LevelSelectionScript::Locks);
    kind.field("logo", &LevelSelectionScript::logo);
    kind.field("mainbtn", &LevelSelectionScript::mainbtn);
    kind.field("LevelParent", &LevelSelectionScript::LevelParent);
    kind.field("unplayable_levels", &LevelSelectionScript::unplayable_levels);
}

// Walks from the list's parent to the level's entry, then to the child that holds the button. A
// missing entry or holder gives null quietly; only a holder without a button is logged. Callers
// must check for null.
UiButton* LevelSelectionScript::level_button(SceneObject& parent, int index) {
    SceneObject* entry = parent.child(index);
    SceneObject* holder = entry ? entry->child(kButtonChild) : nullptr;
    UiButton* button = holder ? holder->get<UiButton>() : nullptr;
    if (holder && !button) log_error("level list: \"" + holder->name() + "\" has no button; step skipped");
    return button;
}

// Only shows icons and never hides one, so the content has to start with the stars hidden. A
// stored 7 shows three, a negative count none.
void LevelSelectionScript::show_stars(int index, int count) {
    SceneObject* row = index < static_cast<int>(Stars.size()) ? Stars[index].get() : nullptr;
    if (!check_field(row != nullptr, "LevelSelectionScript.Stars[" + std::to_string(index) + "]")) return;
    // A stored count comes from a file anyone can edit: a level shows 0 to 3 stars, never more.
    for (int star = 0; star < std::clamp(count, 0, kMostStars); ++star)
        if (SceneObject* icon = row->child(star)) icon->show();
}

void LevelSelectionScript::on_start() {
    SettingsStore& store = engine().store();
    log_debug("currentlevel" + std::to_string(store.get_int(keys::kCurrentLevel, 1)));
    // A paused level runs at time scale 0, so the list sets normal speed itself whatever the scale
    // was before.
    engine().set_time_scale(1.0f);
    // Sized before anything can fail: without a lock parent the entries stay empty, and the loops
    // below can still index every level.
    locks.assign(kLevelCount, Ref<>());

    // At least level 1 is open, even if the store holds 0 or less. The upper bound is one past the
    // last level, the value that means all are done.
    const int open = std::clamp(store.get_int(keys::kTotalLevels, 1), 1, kLevelCount + 1);
    log_debug("totallevels" + std::to_string(open));
    // The index of the newest open level: 3 open levels give 2. With all levels done it is
    // kLevelCount, one past the last valid index, so check it before indexing with it.
    selectedLevel = open - 1;
    log_debug("selected level = " + std::to_string(selectedLevel));

    SceneObject* lock_parent = Locks.get();  // unset: reported at scene start
    for (int i = 0; i < kLevelCount && lock_parent; ++i) locks[i] = lock_parent->child(i);
    SceneObject* level_parent = LevelParent.get();
    for (int i = 0; i < kLevelCount; ++i) {
        if (SceneObject* lock = locks[i].get()) lock->show();
        if (!level_parent) continue;
        if (UiButton* button = level_button(*level_parent, i)) button->interactable = true;
    }

    // "totalLevels" reaches 11 once the tenth level is done: every value of 10 or more opens all ten.
    const int shown_open = std::clamp(open, 0, kLevelCount);
    // With 3 open levels, this hides locks 0 to 2 and the next loop disables buttons 3 to 9.
    for (int i = 0; i < shown_open; ++i)
        if (SceneObject* lock = locks[i].get()) lock->hide();
    for (int i = shown_open; i < kLevelCount && level_parent; ++i)
        if (UiButton* button = level_button(*level_parent, i)) button->interactable = false;
    // The star keys use level numbers from 1, the rows indices from 0: row 0 reads level 1.
    for (int i = 0; i < shown_open; ++i) show_stars(i, store.get_int(keys::level_stars(i + 1), 0));
    // Runs after the progress steps because it overrules them: a listed level stays disabled even
    // when it is open. Indices outside the list are ignored.
    for (int i : unplayable_levels)
        if (UiButton* button = level_parent && i >= 0 && i < kLevelCount ? level_button(*level_parent, i) : nullptr)
            button->interactable = false;
    if (level_parent) mark_next_level(*level_parent, shown_open);

    // The `sound` object is shown while the sound is off.
    set_field_shown(sound, !MainMenuScriptNew::isSoundOn, field_label(*this, &LevelSelectionScript::sound));
}

// The keyboard focus starts on the newest open level that can be played, the one a returning
// player most likely wants, rather than on Back.
void LevelSelectionScript::mark_next_level(SceneObject& level_parent, int shown_open) {
    // The last match wins: with 4 open levels and index 3 unplayable, next ends at 2. If no open
    // level is playable it stays -1, which matches no button.
    int next = -1;
    for (int i = 0; i < shown_open; ++i)
        if (std::find(unplayable_levels.begin(), unplayable_levels.end(), i) == unplayable_levels.end()) next = i;
    // Writes the flag on every button found, not just the chosen one, so at most one level button
    // asks for the first focus.
    for (int i = 0; i < kLevelCount; ++i)
        if (UiButton* button = level_button(level_parent, i)) button->takes_focus_first = i == next;
}

void LevelSelectionScript::LevelButtonClicked(int level) {
    play_click_sound(engine());
    // The level is an index from 0; the garage adds 1 when it names the level in its title.
    engine().store().set_int(keys::kCurrentLevel, level);
    hide_first(buttondisabled, kHiddenOnChoice, field_label(*this, &LevelSelectionScript::buttondisabled));
    if (LoadingScreen* loading = loadingscreenscript.get();
        check_field(loading != nullptr, field_label(*this, &LevelSelectionScript::loadingscreenscript)))
        loading->loadingscreen();
    // The load goes on underneath the advert; nothing waits for it to close.
    show_interstitial_if_ready(engine());
}

// Only clicks; choosing a level and starting the load happen in LevelButtonClicked.
void LevelSelectionScript::SelectButtonClicked() { play_click_sound(engine()); }

// The hide and show run on the menu that is about to be replaced.
void LevelSelectionScript::BackButtonClicked() {
    play_click_sound(engine());
    engine().load_scene(scenes::kMainMenu1);
    hide_field(logo, field_label(*this, &LevelSelectionScript::logo));
    show_field(mainbtn, field_label(*this, &LevelSelectionScript::mainbtn));
}
