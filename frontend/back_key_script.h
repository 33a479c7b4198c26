#pragma once
// The Escape (back) key on a screen whose script has no use for it: it closes the topmost open
// dialog by pressing that dialog's cancel button, else presses the screen's own Back button, so
// the key always takes the player one step back.
#include <vector>

#include "platform/behaviour.h"
#include "platform/scene_object.h"

class BackKeyScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "BackKeyScript";
    static void describe(Kind<BackKeyScript>& kind);
    void on_frame() override;

    // Each dialog's cancel button, the dialog drawn topmost last: the last one shown is pressed.
    std::vector<Ref<>> CancelButtons;
    Ref<> BackButton;
};
