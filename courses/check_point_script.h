#pragma once
// One checkpoint of a checkpoint course. The object named "checkpoints" holds the checkpoints still
// to come, in course order, only the first of them shown; this script sits on a child of one of
// them, with the trigger volume. Driving through adds 15 s to the time-trial clock, shows the next
// checkpoint, hides this one and takes it out of "checkpoints", and empties the rewind recording,
// so a rewind never goes back past a passed checkpoint.
#include "platform/behaviour.h"

class CheckPointScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "CheckPointScript";
    static constexpr float kBonus_s = 15.0f;
    static void describe(Kind<CheckPointScript>& kind);
    // Scene start: runs when the checkpoint is first shown.
    void on_start() override;
    void on_trigger_enter(Collider& other) override;

    // Shows child `checkpointcount` of "checkpoints" unless it holds one child only, then steps
    // the counter back by one.
    void enableNextCheckPoint();

    // 0 between passages: the passed checkpoint is always child 0 when it is passed.
    static inline int checkpointcount = 0;

private:
    Ref<> checkpointParent;
};
