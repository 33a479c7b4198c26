#include "effects/slowmotiontest.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(slowmotiontest);

void slowmotiontest::describe(Kind<slowmotiontest>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void slowmotiontest::on_start() { engine().set_time_scale(1.0f); }

// Once the scene is being left (the loading screen is up) the game goes back to normal speed and
// stays there, so the slow motion never reaches the loading hold or the next scene.
void slowmotiontest::on_frame() {
    const float scale = engine().time().time_scale;
    if (engine().is_leaving_scene()) {
        if (scale == kSlowScale) engine().set_time_scale(1.0f);
        return;
    }
    if (scale == 1.0f) engine().set_time_scale(kSlowScale);
}
