/*
 * Adds a small turn to the button's current rotation each frame, scaled by frame time so the speed
 * does not depend on frame rate; a 0.02 s frame turns it 20 degrees.
 */
#include "effects/button_rotate.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(buttonRotate);

namespace {
constexpr float kTurnRate_deg_per_s = 1000.0f;
}

void buttonRotate::describe(Kind<buttonRotate>& kind) { kind.wants(Callback::frame); }

void buttonRotate::on_frame() {
    const float turn_deg = engine().time().dt * kTurnRate_deg_per_s;
    object().set_local_rotation(object().local_rotation() * glm::angleAxis(glm::radians(turn_deg), Vec3(0, 0, 1)));
}
