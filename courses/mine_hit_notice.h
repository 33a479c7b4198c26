#pragma once
// A line that says what a mine did the moment the health bar drops without emptying: the bus goes
// on with half its health, and nothing else on screen tells the player that the next mine ends the
// run. An empty bar needs no line: the level has failed and its dialog says why.
#include "platform/behaviour.h"
#include "platform/components.h"

class MineHitNotice final : public Behaviour {
public:
    static constexpr const char* kKindName = "MineHitNotice";
    static constexpr float kShown_s = 3.0f;
    static constexpr const char* kText = "Mine hit! One more ends the run: steer round the mines";
    static void describe(Kind<MineHitNotice>& kind);
    void on_start() override;
    void on_frame() override;

    Ref<> healthbar;  // its local x scale is the health left
    Ref<UiText> Text;

private:
    float health_seen_ = 0.0f;
    float shown_left_s_ = 0.0f;
};
