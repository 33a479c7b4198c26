#pragma once
// The gear button's face: "R" while the driven bus is in reverse, whatever put it there (the
// button's lever, or the brake held at rest), "D" otherwise, so the face and the gauge agree.
#include "platform/behaviour.h"
#include "platform/scene_object.h"

class GearButtonLabel final : public Behaviour {
public:
    static constexpr const char* kKindName = "GearButtonLabel";
    static void describe(Kind<GearButtonLabel>& kind);
    void on_frame() override;

    Ref<> Buses;  // the bus parent ("Cars"): the driven one among its children decides
};
