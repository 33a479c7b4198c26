#pragma once
// The coin and checkpoint pop-ups' animation: while the animator's "isCoin" flag is on, the text
// shows and rises a little from its resting place over a quarter second; with the flag off it is
// hidden and back at rest.
#include "platform/behaviour.h"
#include "platform/components.h"

class PopUpText final : public Behaviour {
public:
    static constexpr const char* kKindName = "PopUpText";
    static constexpr float kRise_s = 0.25f;
    static void describe(Kind<PopUpText>& kind);
    void on_start() override;
    void on_frame() override;

    float rise_px = 40.0f;

private:
    float shown_s_ = 0.0f;
    Vec2 rest_offset_{0.0f};
};
