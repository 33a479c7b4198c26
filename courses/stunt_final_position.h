#pragma once
// The points finish line. The player driving through it completes the level when the points
// collected reach the level's target; otherwise "You Don't Get Enough Points" shows for a second
// and the level fails. Points from coins whose one-second count is still running do not count.
#include "platform/behaviour.h"

class StuntFinalPosition final : public Behaviour {
public:
    static constexpr const char* kKindName = "StuntFinalPosition";
    static constexpr const char* kNotEnoughText = "You Don't Get Enough Points";
    static void describe(Kind<StuntFinalPosition>& kind);
    // Scene start: finds "NotEnoughPoints", which must be shown at that moment.
    void on_start() override;
    void on_trigger_enter(Collider& other) override;

    Ref<> notenoughpoints;

    static inline bool isOver = false;  // the finish line has completed the level

private:
    void gamecomplete();
    void disabletext();

    const char* player = "Player";
};
