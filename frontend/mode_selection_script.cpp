/*
 * Stores the mode picked and moves on to the level list. The three mode handlers share
 * `choose_mode` and differ only in the number they pass; the back handler leaves the stored mode
 * as it was.
 */
#include "frontend/mode_selection_script.h"

#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ModeSelectionScript);

void ModeSelectionScript::describe(Kind<ModeSelectionScript>& kind) {
    kind.op("FreeModeClicked", &ModeSelectionScript::FreeModeClicked);
    kind.op("TimeTrialModeClicked", &ModeSelectionScript::TimeTrialModeClicked);
    kind.op("ArcadeModeClicked", &ModeSelectionScript::ArcadeModeClicked);
    kind.op("backbuttonclicked", &ModeSelectionScript::backbuttonclicked);
}

// The click comes last: the scene change waits for the end of the frame anyway.
void ModeSelectionScript::choose_mode(int mode) {
    // Written before the load is asked for, so the value is in the store before the next scene
    // starts.
    engine().store().set_int(keys::kSelectedMode, mode);
    engine().load_scene(scenes::kLevelSelection);
    play_click_sound(engine());
}

void ModeSelectionScript::FreeModeClicked() { choose_mode(1); }
void ModeSelectionScript::TimeTrialModeClicked() { choose_mode(2); }
void ModeSelectionScript::ArcadeModeClicked() { choose_mode(3); }

void ModeSelectionScript::backbuttonclicked() {
    play_click_sound(engine());
    engine().load_scene(scenes::kMainMenu);
}
