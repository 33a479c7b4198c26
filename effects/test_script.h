#pragma once
// A button that reveals a path (a route drawn on the ground, say).
#include "platform/behaviour.h"

class TestScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "TestScript";
    static void describe(Kind<TestScript>& kind);
    void buttonClicked();

    Ref<> path;
};
