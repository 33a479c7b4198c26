#pragma once
// The gear button's face: "D" while the driven bus's drive/reverse lever is in drive, "R" in
// reverse, so the player sees which way the accelerator will take the bus.
#include "platform/behaviour.h"
#include "platform/scene_object.h"

class GearButtonLabel final : public Behaviour {
public:
    static constexpr const char* kKindName = "GearButtonLabel";
    static void describe(Kind<GearButtonLabel>& kind);
    void on_frame() override;

    Ref<> Buses;  // the bus parent ("Cars"): the driven one among its children decides
};
