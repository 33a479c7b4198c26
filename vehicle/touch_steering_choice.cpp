/*
 * Shows either the steering arrows or the wheel according to one setting, applied at scene start
 * and again each frame, so a changed choice takes effect without any notification.
 */
#include "vehicle/touch_steering_choice.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TouchSteeringChoice);

void TouchSteeringChoice::describe(Kind<TouchSteeringChoice>& kind) {
    kind.wants(Callback::scene_start_first | Callback::frame);
    kind.field("Arrows", &TouchSteeringChoice::Arrows);
    kind.field("Wheel", &TouchSteeringChoice::Wheel);
}

void TouchSteeringChoice::on_start_first() { apply(); }
void TouchSteeringChoice::on_frame() { apply(); }

void TouchSteeringChoice::apply() {
    // Read once per call, so the arrows and the wheel get opposite states.
    const bool wheel = engine().services().settings.is_on(Setting::touch_wheel);
    for (const Ref<>& arrow : Arrows)
        if (SceneObject* object = arrow.object()) object->set_shown(!wheel);
    if (SceneObject* object = Wheel.object()) object->set_shown(wheel);
}
