#pragma once
// A spinning prop (windmill blades, a turning sign): every frame its world roll grows by `speed`
// degrees per second.
#include "platform/behaviour.h"

class rotate final : public Behaviour {
public:
    static constexpr const char* kKindName = "rotate";
    static void describe(Kind<rotate>& kind);
    void on_start() override;
    void on_frame() override;

    float speed = 90.0f;  // degrees per second
    Ref<> trs;            // its own object, taken on start
};
