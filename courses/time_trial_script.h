#pragma once
// The time-trial clock of a checkpoint course: a countdown on a 3D text in the world, starting at
// `leveltime` when the clock starts, with 15 s added by each checkpoint passed. At zero it fails
// the level at once, one time only: a checkpoint passed later does not start it again. It stops
// for good when the level ends.
#include <string>

#include "platform/behaviour.h"
#include "platform/components.h"

class TimeTrialScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "TimeTrialScript";
    static void describe(Kind<TimeTrialScript>& kind);
    void on_start() override;
    void on_frame() override;

    void showgameover();

    float leveltime = 0.0f;  // seconds, from the scene content

    static inline float currenttime = 0.0f;  // seconds left

private:
    static std::string ToMinuteSeconds(float time);

    Ref<Text3D> mytext;
    bool iscurrenttime = false;
};
