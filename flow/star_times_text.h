#pragma once
// The star times on the objective dialog: the level's time limit, and how much time must be left on
// the level clock at the finish for three, two and one stars, from the values the controller set up
// from the level table. Written on the first frame, after the controller's setup.
#include "platform/behaviour.h"
#include "platform/components.h"

class StarTimesText final : public Behaviour {
public:
    static constexpr const char* kKindName = "StarTimesText";
    static void describe(Kind<StarTimesText>& kind);
    void on_frame() override;

    Ref<UiText> Text;
    Ref<UiText> Heading;  // takes the time limit, so "time left" has something to count down from

private:
    bool written_ = false;
};
