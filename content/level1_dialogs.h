#pragma once
// The dialogs of the gameplay scene: the objective briefing, the complete and fail results and the
// pause menu. Each builder makes the dialog, puts its behaviour on it where it belongs, binds its
// buttons and returns the widgets the level controller is wired to.
#include "platform/components.h"
#include "platform/scene_object.h"

class Engine;

class GameplayScript;
class PauseMenuScript;

struct ObjectiveDialogWidgets {
    SceneObject* dialog = nullptr;
    UiText* title = nullptr;
    UiText* objective = nullptr;
    UiText* target_label = nullptr;
    UiText* target = nullptr;
    UiText* steps = nullptr;  // the level's checklist, numbered
    UiText* hazards = nullptr;  // what ends the run, on a level with hazards
};

// The layers of the level's dialogs: every dialog draws above the driving interface, the bay's door
// button and the gauge; the complete and fail dialogs draw above every other dialog as well.
inline constexpr int kDialogLayer = 10;
inline constexpr int kEndingDialogLayer = 20;

// A dialog's panel, 640 x 440 unless told, at the middle of the screen, on `layer`, with a backdrop
// that dims what is behind and takes every press meant for it.
SceneObject& covering_panel(Engine& engine, SceneObject* canvas, const char* name, Vec2 size_px = {640.0f, 440.0f},
                            int layer = kDialogLayer);
// A covering panel that a mission opens mid-level; the level's end closes it (MissionDialog).
SceneObject& mission_dialog_panel(Engine& engine, SceneObject& parent, const char* name, Vec2 size_px = {640.0f, 440.0f});

// Shown at scene start; its OK button confirms the level.
ObjectiveDialogWidgets build_objective_dialog(Engine& engine, SceneObject* canvas);
// Hidden; carries GameCompleteScript itself so its start waits for the completion.
SceneObject& build_complete_dialog(Engine& engine, SceneObject* canvas, UiText*& reward_text);
// Hidden; restart or home. `step_left` is its line for the step the failed try had not done.
SceneObject& build_fail_dialog(Engine& engine, SceneObject* canvas, UiText*& step_left);
// Hidden; resume, restart or home through `pause_menu`, which the builder points at the dialog.
SceneObject& build_pause_dialog(Engine& engine, SceneObject* canvas, PauseMenuScript& pause_menu);
