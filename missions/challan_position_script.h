#pragma once
// The challan position: the spot where the bus pulls over behind a flagged-down car. A collider
// tagged "challan" reaching it opens the challan (traffic ticket) dialog, once at a time, zeroes
// the joystick's stored axes and stops the bus where it is, so a bus still rolling does not run on
// into the car ahead while the player reads; closing the dialog hides the parking path and brings
// out the passenger character with its animation running.
#include "platform/behaviour.h"

class ChallanPositionScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "ChallanPositionScript";
    static void describe(Kind<ChallanPositionScript>& kind);
    void on_trigger_enter(Collider& other) override;

    // The dialog's close button.
    void DialougeBoxFalse();

    // Filled in by the level template.
    Ref<> challanobjectivetext;  // kept for the template; no step uses it
    Ref<> challandialouge;       // the ticket dialog, hidden until the bus arrives
    Ref<> passengercharacter;    // hidden, its animator off, until the dialog closes
    Ref<> parkingpath;           // the path to hide when the dialog closes
};
