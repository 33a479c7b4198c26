/*
 * Blinks two flares in turn from a single endless routine begun at scene start. An unset flare is
 * skipped but its waits still run, so the other light keeps its rhythm.
 */
#include "effects/lens_flayer_handler_script.h"

#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LensFlayerHandlerScript);

namespace {
void set_flare(const Ref<LensFlare>& flare, bool lit) {
    if (LensFlare* lamp = flare.get()) lamp->enabled = lit;
}

}  // namespace

void LensFlayerHandlerScript::describe(Kind<LensFlayerHandlerScript>& kind) {
    kind.wants(Callback::scene_start);
    kind.field("car1BL", &LensFlayerHandlerScript::car1BL);
    kind.field("car1RL", &LensFlayerHandlerScript::car1RL);
}

void LensFlayerHandlerScript::on_start() {
    check_field(static_cast<bool>(car1BL), field_label(*this, &LensFlayerHandlerScript::car1BL));
    check_field(static_cast<bool>(car1RL), field_label(*this, &LensFlayerHandlerScript::car1RL));
    start(blink(true));
}

// One light: on 0.1 s, off 0.1 s, on 0.1 s, off 0.2 s; then the other light takes its turn.
Routine LensFlayerHandlerScript::blink(bool blue) {
    // Flipping the flag here swaps the lights after each turn of 0.1 + 0.1 + 0.1 + 0.2 = 0.5 s. A
    // turn ends with its own flare off, which keeps the two from overlapping.
    for (;; blue = !blue) {
        const Ref<LensFlare>& flare = blue ? car1BL : car1RL;
        for (int i = 0; i < 2; ++i) {
            set_flare(flare, true);
            co_await wait_seconds(0.1f);
            set_flare(flare, false);
            co_await wait_seconds(i == 0 ? 0.1f : 0.2f);
        }
    }
}
