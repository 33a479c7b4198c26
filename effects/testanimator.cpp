/*
 * Sets the playback speed of the Animator on its own object once, at scene start; without an
 * Animator the check fails and no speed is set.
 */
#include "effects/testanimator.h"

#include "game/field_steps.h"
#include "platform/components.h"

BUSDRIVE_REGISTER_BEHAVIOUR(testanimator);

void testanimator::describe(Kind<testanimator>& kind) { kind.wants(Callback::scene_start); }

void testanimator::on_start() {
    auto* animator = object().get<Animator>();
    if (check_field(animator != nullptr, "testanimator (an animation controller on its own object)")) animator->speed = kSlowSpeed;
}
