#pragma once
// The enter-car volume, carried by the walking character: touching the bus offers the enter-car
// button, and pressing it hands control back to driving. It sits on the character, so once the
// character is hidden (in the bus) the volume hears nothing more.
#include "platform/behaviour.h"

class PlayerSitInCar final : public Behaviour {
public:
    static constexpr const char* kKindName = "PlayerSitInCar";
    static void describe(Kind<PlayerSitInCar>& kind);
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

    void EnterButtonClicked();

    // Filled in by the level template.
    Ref<> carCom1, carCom2, carCom3, carCom4;  // kept for the template; no step uses them
    Ref<> player;          // the walking character
    Ref<> enterCarButton;
    Ref<> joystick;        // the on-screen joystick used for walking
    Ref<> exitButton;
};
