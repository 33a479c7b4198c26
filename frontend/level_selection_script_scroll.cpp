/*
 * Turns a choice in the level list into a stored number and a scene change. `describe` registers
 * the handlers by name, and the level reaches the next scene through the settings store.
 */
#include "frontend/level_selection_script_scroll.h"

#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/components.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LevelSelectionScriptScroll);

void LevelSelectionScriptScroll::describe(Kind<LevelSelectionScriptScroll>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("LevelButtonClicked", &LevelSelectionScriptScroll::LevelButtonClicked);
    kind.op("BackButtonClicked", &LevelSelectionScriptScroll::BackButtonClicked);
}

void LevelSelectionScriptScroll::on_start() { engine().set_time_scale(1.0f); }

void LevelSelectionScriptScroll::LevelButtonClicked(int level) {
    play_click_sound(engine());
    // Stored before the scene change is asked for: index 0 becomes 1, index 4 becomes 5.
    engine().store().set_int(keys::kCurrentLevel, level + 1);
    // The picture is optional; the load goes ahead without it.
    if (auto* image = named_component<UiImage>(engine(), names::kLoading, "image")) image->set_enabled(true);
    engine().load_scene(scenes::kEnvironmentSelection);
}

void LevelSelectionScriptScroll::BackButtonClicked() {
    play_click_sound(engine());
    engine().load_scene(scenes::kMainMenu);
}
