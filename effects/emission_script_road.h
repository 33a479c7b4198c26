#pragma once
// A road surface whose glow drifts between yellow and magenta. The target colour is yellow for
// the first 2 s, then magenta and yellow in turn for 1 s each; every frame the glow moves toward
// the target by the frame time (so it holds still while paused) and the material glows with
// twice that colour.
#include "platform/behaviour.h"
#include "platform/components.h"

class EmissionScriptRoad final : public Behaviour {
public:
    static constexpr const char* kKindName = "EmissionScriptRoad";
    static void describe(Kind<EmissionScriptRoad>& kind);
    void on_start() override;
    void on_frame() override;

    Ref<Visual> BallMat;  // the glowing surface, set by content
    Colour roadcolor{0.0f, 0.0f, 0.0f, 0.0f};
    Colour targetcolor{0.0f, 0.0f, 0.0f, 0.0f};
    int counter = 0;

private:
    // Waits 1 s, picks the next target, starts a fresh copy of itself and ends.
    Routine colour_routine();
};
