/*
 * Shows and hides the objective dialog and lets play begin when OK is pressed, by restoring normal
 * time, bringing up the driving buttons and setting the static flag that the level clock waits
 * for.
 */
#include "flow/objective_dialog_script.h"

#include "flow/gameplay_script.h"
#include "game/scene_lookup.h"
#include "game/field_steps.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ObjectiveDialogScript);

void ObjectiveDialogScript::describe(Kind<ObjectiveDialogScript>& kind) {
    kind.op("ShowObjectiveDialog", &ObjectiveDialogScript::ShowObjectiveDialog);
    kind.op("HideObjectiveDialog", &ObjectiveDialogScript::HideObjectiveDialog);
    kind.op("OkButtonClicked", &ObjectiveDialogScript::OkButtonClicked);
}

void ObjectiveDialogScript::ShowObjectiveDialog() { show_field(ObjectiveDialog, "ObjectiveDialogScript.ObjectiveDialog"); }

void ObjectiveDialogScript::HideObjectiveDialog() { hide_field(ObjectiveDialog, "ObjectiveDialogScript.ObjectiveDialog"); }

void ObjectiveDialogScript::OkButtonClicked() {
    engine().set_time_scale(1.0f);
    play_click_sound(engine());
    // Without a controller the buttons are skipped, but the dialog still closes.
    if (auto* controller = engine().find_first<GameplayScript>()) controller->ShowGameButtons();
    // The controller clears this flag at its scene start, so OK must come after that or the clock
    // would never begin to run.
    GameplayScript::isGameStarted = true;
    hide_field(ok, "ObjectiveDialogScript.ok");
    HideObjectiveDialog();
}
