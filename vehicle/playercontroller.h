#pragma once
// The points of the current level, collected from coin pickups and shown as the level reward.
#include "platform/behaviour.h"

class playercontroller final : public Behaviour {
public:
    static constexpr const char* kKindName = "playercontroller";
    static void describe(Kind<playercontroller>& kind);

    static inline float coinscore = 0.0f;  // points of the current level
};
