/*
 * Runs a flame flipbook as one endless routine, begun at scene start, that swaps sprite names on a
 * UI image. Hiding switches off the image component, not its object.
 */
#include "effects/flame_animation.h"

#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(FlameAnimation);

void FlameAnimation::describe(Kind<FlameAnimation>& kind) {
    kind.wants(Callback::scene_start);
    kind.field("flame1", &FlameAnimation::flame1);
    kind.field("flame2", &FlameAnimation::flame2);
    kind.field("flame3", &FlameAnimation::flame3);
    kind.field("flame4", &FlameAnimation::flame4);
    kind.field("Flame", &FlameAnimation::Flame);
    kind.field("time", &FlameAnimation::time);
}

void FlameAnimation::on_start() {
    // Replaces any value from the scene content, and must come before the routine starts, since
    // its first wait already reads it. At 0.03 s a cycle lasts 0.15 s, 0.12 s of it visible.
    time = 0.03f;
    check_field(static_cast<bool>(Flame), field_label(*this, &FlameAnimation::Flame));
    start(flame_routine());
}

void FlameAnimation::show(const std::string& sprite) {
    if (UiImage* flame = Flame.get()) flame->sprite = sprite;
}

// Five waits a cycle: four sprite frames and one with the image hidden.
Routine FlameAnimation::flame_routine() {
    for (;;) {
        co_await wait_seconds(time);
        if (UiImage* flame = Flame.get()) flame->set_enabled(true);
        show(flame1);
        co_await wait_seconds(time);
        show(flame2);
        co_await wait_seconds(time);
        show(flame3);
        co_await wait_seconds(time);
        show(flame4);
        co_await wait_seconds(time);
        if (UiImage* flame = Flame.get()) flame->set_enabled(false);
    }
}
