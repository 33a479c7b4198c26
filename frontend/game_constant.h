#pragma once
// A marker with no behaviour of its own, placed by the environment screen's content.
#include "platform/behaviour.h"

class GameConstant final : public Behaviour {
public:
    static constexpr const char* kKindName = "GameConstant";
    static void describe(Kind<GameConstant>& kind) { (void)kind; }
};
