#include "vehicle/smoothcamera.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(smoothcamera);

namespace {
constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
}

void smoothcamera::describe(Kind<smoothcamera>& kind) {
    kind.wants(Callback::after_frame);
    kind.field("target", &smoothcamera::target);
    kind.field("damping", &smoothcamera::damping);
    kind.field("smooth", &smoothcamera::smooth);
}

// The gradual turn covers damping x frame time of the remaining angle each frame (none while
// paused). The direct turn points the rig's back (local -z), not its front, at the target: the
// shortest arc from -z onto the direction, ignoring damping and frame time.
void smoothcamera::on_after_frame() {
    const SceneObject* aim = target.object();
    if (!aim) return;
    SceneObject& rig = object();
    const Vec3 direction = aim->position() - rig.position();
    if (glm::length(direction) < 1e-6f) return;  // standing on the target: no direction to turn to
    if (smooth) rig.set_rotation(slerp(rig.rotation(), look_rotation(direction, kUp), engine().time().dt * damping));
    else rig.set_rotation(rotation_between(kBack, normalised(direction)));
}
