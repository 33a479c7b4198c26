/*
 * Pauses a level by setting the engine's time scale to 0 and frees it again on resume, restart and
 * home. The button methods keep the static isGamePaused in step with the clock; the key script
 * reads that flag to choose between pausing and resuming. Restart and home clear both before
 * asking for a scene.
 */
#include "flow/pause_menu_script.h"

#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "game/field_steps.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PauseMenuScript);

void PauseMenuScript::describe(Kind<PauseMenuScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("PauseButtonClicked", &PauseMenuScript::PauseButtonClicked);
    kind.op("ResumeButtonClicked", &PauseMenuScript::ResumeButtonClicked);
    kind.op("RestartButtonClicked", &PauseMenuScript::RestartButtonClicked);
    kind.op("HomeButtonClicked", &PauseMenuScript::HomeButtonClicked);
    kind.op("ShowPauseDailog", &PauseMenuScript::ShowPauseDailog);
    kind.op("HidePauseDialog", &PauseMenuScript::HidePauseDialog);
    kind.shared("isGamePaused", &isGamePaused);
}

// The flag is static and outlives the scene, so a new start must clear it.
void PauseMenuScript::on_start() { isGamePaused = false; }

// Changes the dialog and the clock but not isGamePaused, which PauseButtonClicked sets beforehand.
void PauseMenuScript::ShowPauseDailog() {
    show_field(PauseDialog, "PauseMenuScript.PauseDialog");
    engine().set_time_scale(0.0f);
}

void PauseMenuScript::HidePauseDialog() {
    hide_field(PauseDialog, "PauseMenuScript.PauseDialog");
    engine().set_time_scale(1.0f);
}

void PauseMenuScript::PauseButtonClicked() {
    play_click_sound(engine());
    isGamePaused = true;
    ShowPauseDailog();
}

void PauseMenuScript::ResumeButtonClicked() {
    engine().set_time_scale(1.0f);
    play_click_sound(engine());
    isGamePaused = false;
    HidePauseDialog();
}

// Restart and home leave the scene unpaused, so the next scene starts with its clock free.
void PauseMenuScript::RestartButtonClicked() {
    play_click_sound(engine());
    isGamePaused = false;
    engine().set_time_scale(1.0f);
    engine().reload_scene();
}

void PauseMenuScript::HomeButtonClicked() {
    play_click_sound(engine());
    isGamePaused = false;
    engine().set_time_scale(1.0f);
    // Stored before the scene request, so the value is in place when the main menu starts.
    engine().store().set_int(keys::kMain, 1);
    engine().load_scene(scenes::kMainMenu1);
}
