#include "vehicle/cameracontroller.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(Cameracontroller);

void Cameracontroller::describe(Kind<Cameracontroller>& kind) {
    kind.wants(Callback::scene_start | Callback::after_frame);
    kind.op("changeamera", &Cameracontroller::changeamera);
    kind.field("player", &Cameracontroller::player);
}

// Measured once: moving the rig by other means is undone on the next frame.
void Cameracontroller::on_start() {
    if (const SceneObject* followed = player.object()) offset = object().position() - followed->position();
}

void Cameracontroller::on_after_frame() {
    if (const SceneObject* followed = player.object()) object().set_position(followed->position() + offset);
}
