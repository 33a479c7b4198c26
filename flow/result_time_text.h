#pragma once
// The time line of the complete dialog: the time this run left on the level clock, and what the
// next star up would have needed, so a player sees why the run earned the stars it did. Sits on
// the complete dialog, so its start runs once the controller has scored the run.
#include <string>

#include "platform/behaviour.h"
#include "platform/components.h"

class ResultTimeText final : public Behaviour {
public:
    static constexpr const char* kKindName = "ResultTimeText";
    static void describe(Kind<ResultTimeText>& kind);
    void on_start() override;

    // "Time left 0 : 58  ·  2 stars need 1 : 00"; nothing after the time once it earns three.
    static std::string line_for(float time_left_s, float star1_s, float star2_s, float star3_s);

    Ref<UiText> Text;
};
