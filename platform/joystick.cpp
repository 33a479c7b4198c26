/*
 * Turns a finger's deflection or the held drive input into two axes once a frame, then hands them
 * to the store and the knob. Touch calls only record state for on_frame to read, so the axes stay
 * steady between frames. The knob's rest offset must be noted at start, because each frame places
 * the knob relative to it.
 */
#include "platform/joystick.h"

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(OnScreenJoystick);

namespace {
Vec2 within_unit_circle(Vec2 v) {
    // Dividing by the length keeps the direction, which clamping each axis would not: (1, 1)
    // becomes about (0.71, 0.71).
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}
}  // namespace

void OnScreenJoystick::describe(Kind<OnScreenJoystick>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("knob", &OnScreenJoystick::knob);
    kind.field("knob_travel_px", &OnScreenJoystick::knob_travel_px);
    kind.field("axis_x_key", &OnScreenJoystick::axis_x_key);
    kind.field("axis_y_key", &OnScreenJoystick::axis_y_key);
}

void OnScreenJoystick::on_start() {
    if (const UiElement* widget = knob ? knob->get<UiElement>() : nullptr) knob_rest_px_ = widget->rect.offset;
}

void OnScreenJoystick::touch(Vec2 deflection) {
    touched_ = true;
    touch_ = deflection;
}

void OnScreenJoystick::release_touch() {
    touched_ = false;
    touch_ = Vec2(0.0f);
}

void OnScreenJoystick::on_frame() {
    const DriveInput& held = engine().services().held_drive;
    axes_ = within_unit_circle(touched_ ? touch_ : Vec2(held.steer, held.throttle));
    if (!axis_x_key.empty()) engine().store().set_float(axis_x_key, axes_.x);
    if (!axis_y_key.empty()) engine().store().set_float(axis_y_key, axes_.y);
    // Screen offsets grow downwards, the stick's y grows upwards.
    if (UiElement* widget = knob ? knob->get<UiElement>() : nullptr)
        widget->rect.offset = knob_rest_px_ + Vec2(axes_.x, -axes_.y) * knob_travel_px;
}
