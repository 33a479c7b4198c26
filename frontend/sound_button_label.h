#pragma once
// Keeps the main menu's Sound button saying whether the sound is on, whichever way it changed
// (the sound dialog's ticks, or a setting carried over from an earlier visit).
#include "platform/behaviour.h"
#include "platform/components.h"

class SoundButtonLabel final : public Behaviour {
public:
    static constexpr const char* kKindName = "SoundButtonLabel";
    static void describe(Kind<SoundButtonLabel>& kind);
    void on_frame() override;

    Ref<UiButton> SoundButton;
};
