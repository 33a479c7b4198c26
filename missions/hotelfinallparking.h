#pragma once
// The final bay, in the car park behind the hotel: the valet parks the bus here. Once the meter is
// full the selected bus is frozen, its turning object (a roof sign, a beacon) turns 0.5 degrees
// every frame while the bus stays, the driving controls and the bay's "parking path" go, and 6 s
// after the first parked frame the level is complete. Leaving stops the turning, never the
// completion already on its way.
//
// One bay's frame, in engine order:
//   physics step  a "sitcar" collider enters: meter on, flag set; any collider leaves: flag
//                 cleared, meter emptied and off
//   frame step    the fill grows while below full and the bus stands within the painted
//                 outline (`Fit`; emptied while it sticks out); then, full and the flag set: freeze, turn,
//                 hide, and on the first such frame of the bay's life schedule ShowgameComplete
#include <array>

#include "missions/bay_fit.h"
#include "platform/behaviour.h"
#include "platform/components.h"

class Hotelfinallparking final : public Behaviour {
public:
    static constexpr const char* kKindName = "Hotelfinallparking";
    static void describe(Kind<Hotelfinallparking>& kind);
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

    void ShowgameComplete();

    // Filled in by the level template.
    Ref<UiImage> parkingimage;                   // the bay's fill meter
    Ref<> car1, car2, car3, car4, car5;          // buses 1 to 5, each carrying a rigid body
    Ref<> car1com, car2com, car3com, car4com, car5com;  // each bus's object turned once parked
    BayFit Fit;                                  // the painted outline the bus must stand within

    static constexpr float kTurnPerFrame_deg = 0.5f;

private:
    void hold_parked_bus();

    bool Isfinalparking = false;     // a "sitcar" collider entered and nothing has left since
    bool completion_scheduled_ = false;
    bool banner_shown_ = false;
};
