#pragma once
// A fail zone of a challenge course (a drop off the road, a barrier): the player entering it
// fails the level.
#include "platform/behaviour.h"

class StuntFailScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "StuntFailScript";
    static void describe(Kind<StuntFailScript>& kind);
    void on_trigger_enter(Collider& other) override;
};
