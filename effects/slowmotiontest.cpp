/*
 * Sets full speed at scene start, then halves the time scale on any frame that finds it at exactly
 * 1; other values pass untouched.
 */
#include "effects/slowmotiontest.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(slowmotiontest);

void slowmotiontest::describe(Kind<slowmotiontest>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void slowmotiontest::on_start() { engine().set_time_scale(1.0f); }

void slowmotiontest::on_frame() {
    if (engine().time().time_scale == 1.0f) engine().set_time_scale(kSlowScale);
}
