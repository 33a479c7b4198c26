#pragma once
// Slow motion for the whole scene it is in: from its second frame on the game runs at half speed,
// and any return to full speed (a resume, say) is turned back into half speed on the next frame.
// A pause (time scale 0) is left alone. Leaving the scene brings back normal speed for good.
// Put it only where the whole scene should be slow.
#include "platform/behaviour.h"

class slowmotiontest final : public Behaviour {
public:
    static constexpr const char* kKindName = "slowmotiontest";
    static constexpr float kSlowScale = 0.5f;
    static void describe(Kind<slowmotiontest>& kind);
    void on_start() override;
    void on_frame() override;
};
