#pragma once
// A swinging panel (a barrier arm, a gate): turns about its local y axis at 20 x |direction|
// degrees per second, bouncing inside 0 to `angle` degrees, and reverses every second from 1 s
// after its scene start. A direction of 0 holds it still.
#include "platform/behaviour.h"

class RotatingPanel final : public Behaviour {
public:
    static constexpr const char* kKindName = "RotatingPanel";
    static void describe(Kind<RotatingPanel>& kind);
    void on_start() override;
    void on_frame() override;
    void changeDirection() { direction = -direction; }

    float direction = 1.0f;
    float angle = 90.0f;  // degrees
};
