#pragma once
// A spinning button: turns about its own z axis at 1000 degrees per second of game time.
#include "platform/behaviour.h"

class buttonRotate final : public Behaviour {
public:
    static constexpr const char* kKindName = "buttonRotate";
    static void describe(Kind<buttonRotate>& kind);
    void on_frame() override;
};
