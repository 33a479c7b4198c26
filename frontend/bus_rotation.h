#pragma once
// Spins a display object about its local z axis at `speed` turns per second; its x and y
// rotations are held at zero. Tilt a parent to spin about another axis.
#include "platform/behaviour.h"

class BusRotation final : public Behaviour {
public:
    static constexpr const char* kKindName = "BusRotation";
    static void describe(Kind<BusRotation>& kind);
    void on_frame() override;

    float speed = 0.0f;  // turns per second
};
