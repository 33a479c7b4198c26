/*
 * Fills the level-complete screen with the earned stars and leads on to the next level or the
 * menu. The store's "CurrentLevel" drives both: it is read once for the stars and again when Next
 * is pressed. The buttons put the time scale back to 1 before loading a scene, so that a stopped
 * or slowed clock is not carried over.
 */
#include "flow/game_complete_script.h"

#include <algorithm>

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "game/shared_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GameCompleteScript);

void GameCompleteScript::describe(Kind<GameCompleteScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("NextButtonClicked", &GameCompleteScript::NextButtonClicked);
    kind.op("HomeButtonClicked", &GameCompleteScript::HomeButtonClicked);
    kind.op("ReplayButtonClicked", &GameCompleteScript::ReplayButtonClicked);
    kind.shared("currentLevel", &currentLevel);
    kind.field("stars", &GameCompleteScript::stars);
    kind.field("unplayable_levels", &GameCompleteScript::unplayable_levels);
    kind.field("NextButton", &GameCompleteScript::NextButton).may_be_unset();
}

// "CurrentLevel" has already been advanced, so it is the number of the level just completed.
void GameCompleteScript::on_start() {
    SettingsStore& store = engine().store();
    currentLevel = std::clamp(store.get_int(keys::kCurrentLevel, 0), 0, kLevelCount);
    const int count = store.get_int(keys::level_stars(currentLevel), 0);
    const int shown = std::clamp(count, 0, static_cast<int>(stars.size()));
    // With a stored count of 3 and only two star objects, two are shown and stars[2] is reported
    // as the first one lacking.
    if (shown < count) check_field(false, "GameCompleteScript.stars[" + std::to_string(shown) + "]");
    for (int i = 0; i < shown; ++i) show_field(stars[i], "GameCompleteScript.stars[" + std::to_string(i) + "]");
    // Matches NextButtonClicked, which goes to the main menu from the same count on.
    if (UiButton* next = NextButton.get(); next && currentLevel >= kLevelCount) next->label = "Menu";
}

// "CurrentLevel" is now the index of the next level; after the tenth there is none.
void GameCompleteScript::NextButtonClicked() {
    play_click_sound(engine());
    engine().set_time_scale(1.0f);
    currentLevel = engine().store().get_int(keys::kCurrentLevel, 0);
    if (currentLevel >= kLevelCount) {
        engine().load_scene(scenes::kMainMenu1);
        return;
    }
    // The list holds zero-based indices, hence the + 1 in the log: a stored 3 means that level 3
    // is done and the fourth is next.
    if (std::find(unplayable_levels.begin(), unplayable_levels.end(), currentLevel) != unplayable_levels.end()) {
        log_error("level " + std::to_string(currentLevel + 1) + " cannot be played; back to the level list");
        engine().store().set_int(keys::kMain, 1);
        // Both values are set before the scene loads, so they are in place when the menu starts.
        SharedValues::openLevelList = true;
        engine().load_scene(scenes::kMainMenu1);
        return;
    }
    // The same scene is loaded whatever the index; the level number itself stays in the store.
    engine().load_scene(scenes::kLevel1);
}

void GameCompleteScript::HomeButtonClicked() {
    play_click_sound(engine());
    engine().set_time_scale(1.0f);
    engine().store().set_int(keys::kMain, 1);
    engine().load_scene(scenes::kMainMenu1);
}
