#pragma once
// The look-at rig: turns its object toward `target`, gradually or at once.
#include "platform/behaviour.h"

class smoothcamera final : public Behaviour {
public:
    static constexpr const char* kKindName = "smoothcamera";
    static void describe(Kind<smoothcamera>& kind);
    void on_after_frame() override;

    Ref<> target;         // nothing happens while unset or destroyed
    float damping = 6.0f; // turn rate factor of the gradual turn, per second
    bool smooth = true;
};
