/*
 * Turns each wheel that is set by an angle scaled to the frame's length, which keeps the speed
 * independent of frame rate: 0.02 s gives 20 degrees.
 */
#include "missions/wheelrotation.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(wheelrotation);

void wheelrotation::describe(Kind<wheelrotation>& kind) { kind.wants(Callback::frame); }

// Each wheel turns about its own local x axis (its axle).
void wheelrotation::on_frame() {
    const float turn_deg = engine().time().dt * kSpin_deg_per_s;
    if (turn_deg == 0.0f) return;
    const Quat spin = glm::angleAxis(glm::radians(turn_deg), Vec3(1.0f, 0.0f, 0.0f));
    // The spin is multiplied on the right, which applies it in the wheel's own frame, so a steered
    // wheel keeps its axle.
    for (const Ref<>* wheel : {&wheelFR, &wheelFL, &wheelRR, &wheelRL})
        if (SceneObject* found = wheel->get()) found->set_local_rotation(found->local_rotation() * spin);
}
