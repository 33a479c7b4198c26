#pragma once
// The objective dialog that holds a level at its start until the player confirms it. The scene
// content starts with the dialog shown; confirming shows the driving controls and starts the clock.
#include "platform/behaviour.h"
#include "platform/scene_object.h"

class ObjectiveDialogScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "ObjectiveDialogScript";
    static void describe(Kind<ObjectiveDialogScript>& kind);

    void ShowObjectiveDialog();
    void HideObjectiveDialog();
    void OkButtonClicked();

    Ref<> ObjectiveDialog;
    Ref<> ok;  // the confirm button
};
