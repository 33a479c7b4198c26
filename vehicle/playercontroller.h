#pragma once
// The player's vehicle as the level's score keeper: the points of the current level, collected
// from coin pickups and shown as the level reward. Reset when the vehicle starts in a level.
#include "platform/behaviour.h"

class playercontroller final : public Behaviour {
public:
    static constexpr const char* kKindName = "playercontroller";
    static void describe(Kind<playercontroller>& kind);
    void on_start() override;

    static inline float coinscore = 0.0f;  // points of the current level
};
