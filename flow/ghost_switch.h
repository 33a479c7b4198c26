#pragma once
// The pause menu's ghost switch: its button reads "Ghost: On" or "Ghost: Off" and each press
// flips it, kept in the store for every later run (on until first switched off).
#include "platform/behaviour.h"
#include "platform/components.h"

class GhostSwitch final : public Behaviour {
public:
    static constexpr const char* kKindName = "GhostSwitch";
    static void describe(Kind<GhostSwitch>& kind);
    void on_start() override;

    void GhostButtonClicked();

    Ref<UiButton> Button;

private:
    void show_state();
};
