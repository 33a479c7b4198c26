#pragma once
// A two-colour police light: the blue flare blinks twice, then the red one, for ever; one blue-red
// cycle takes 1.0 s and the two are never lit together. The waits count game time, so the lights
// hold still while the game is paused. Only scene start begins the cycle: keep this behaviour on
// an object that stays shown, and switch the lights off some other way (hide the flares' objects).
#include "platform/behaviour.h"
#include "platform/components.h"

class LensFlayerHandlerScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "LensFlayerHandlerScript";
    static void describe(Kind<LensFlayerHandlerScript>& kind);
    void on_start() override;

    Ref<LensFlare> car1BL;  // the blue light
    Ref<LensFlare> car1RL;  // the red light

private:
    // The blue routine when `blue`, else the red one; each starts the other as it ends.
    Routine blink(bool blue);
};
