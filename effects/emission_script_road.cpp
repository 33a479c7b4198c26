/*
 * Blends a road's glow toward a target colour that a routine switches on a timer. The routine
 * writes only targetcolor and the frame step only reads it, so the colour drifts instead of
 * jumping.
 */
#include "effects/emission_script_road.h"

#include "effects/effect_colours.h"
#include "game/field_steps.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(EmissionScriptRoad);

void EmissionScriptRoad::describe(Kind<EmissionScriptRoad>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("BallMat", &EmissionScriptRoad::BallMat).may_be_unset();  // taken from its own object each frame
    kind.field("roadcolor", &EmissionScriptRoad::roadcolor);
    kind.field("targetcolor", &EmissionScriptRoad::targetcolor);
    kind.field("counter", &EmissionScriptRoad::counter);
}

void EmissionScriptRoad::on_start() {
    targetcolor = effect_colours::kYellow;
    counter = 0;
    check_field(static_cast<bool>(BallMat), field_label(*this, &EmissionScriptRoad::BallMat));
    start(colour_routine());
}

Routine EmissionScriptRoad::colour_routine() {
    for (;;) {
        co_await wait_seconds(1.0f);
        ++counter;
        // Counts 0 and 1 both give yellow, 2 gives magenta, 3 yellow again.
        targetcolor = counter % 2 == 0 ? effect_colours::kMagenta : effect_colours::kYellow;
    }
}

void EmissionScriptRoad::on_frame() {
    // A factor above 1 would overshoot the target after a long frame; a frame of 0.02 s closes 2%
    // of the remaining gap.
    const float t = std::clamp(engine().time().dt, 0.0f, 1.0f);
    roadcolor += (targetcolor - roadcolor) * t;
    if (BallMat) BallMat->emission = roadcolor * 2.0f;
}
