#pragma once
// Makes its object glow yellow: every frame the emission colour of the object's own visual (its
// material, a copy of its own) is set to yellow.
#include "platform/behaviour.h"
#include "platform/components.h"

class EmissionScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "EmissionScript";
    static void describe(Kind<EmissionScript>& kind);
    void on_frame() override;

    Ref<Visual> BallMat;  // taken from the object's own visual each frame
};
