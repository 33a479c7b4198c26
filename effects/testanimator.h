#pragma once
// Slows its object's animation down to 0.15 of its normal speed when the scene starts.
#include "platform/behaviour.h"

class testanimator final : public Behaviour {
public:
    static constexpr const char* kKindName = "testanimator";
    static constexpr float kSlowSpeed = 0.15f;
    static void describe(Kind<testanimator>& kind);
    void on_start() override;
};
