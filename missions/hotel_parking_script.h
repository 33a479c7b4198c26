#pragma once
// The hotel bay: a trigger volume in front of the hotel where the bus must stand until the fill
// meter is full. Parked, the selected bus is frozen, the driving controls go, the exit-car button
// and the hotel objective dialog appear, and the path to the hotel gives way to the path to the
// valet. Confirming the dialog lights up the valet's arrow and makes the valet zone live.
//
// One bay's frame, in engine order:
//   physics step  a "sitcar" collider enters: meter on, in-bay flag set; any collider leaves:
//                 flag cleared, meter emptied, the paths as before parking (the bus stays frozen)
//   frame step    meter below full and the flag set: the fill grows while the bus stands within
//                 the painted outline (`Fit`), and is emptied while it sticks out; in the frame it reaches
//                 full, PlayerParkingPostionTransform parks the bus (once, as the meter is full
//                 from then on)
#include <array>

#include "missions/bay_fit.h"
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/physics.h"

class HotelParkingScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "HotelParkingScript";
    static void describe(Kind<HotelParkingScript>& kind);
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

    void PlayerParkingPostionTransform();
    void OKhotelparkingobjectivedialougeclicked();

    // Filled in by the level template.
    Ref<UiImage> parkingimage;  // the fill meter; its image component is on while filling
    // The rigid bodies of buses 1 to 5; the selected one is frozen once parked.
    Ref<RigidBody> car1, car2, car3, car4, car5;
    Ref<> parkingimageobject;             // the bay's markings: hidden parked, shown on leaving
    Ref<> exitcarbutton;                  // shown once parked
    Ref<> hotelparkingpath;               // the path to this bay
    Ref<> hotelparkingobjectivedialouge;  // shown once parked
    Ref<> parkingboypath;                 // the path to the valet
    BayFit Fit;                           // the painted outline the bus must stand within

private:
    std::array<const Ref<RigidBody>*, 5> cars() const { return {&car1, &car2, &car3, &car4, &car5}; }
    void freeze_selected_bus();

    bool isparkingtrue = false;  // a "sitcar" collider entered and nothing has left since
};
