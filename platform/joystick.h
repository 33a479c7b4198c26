#pragma once
// The on-screen joystick used for walking: a ring with a knob. While a finger holds it the window
// reports the finger's deflection; otherwise it follows the held keyboard / gamepad input (steer as
// x, throttle as y). Every frame it stores its two axes under the store keys the game names, and
// moves the knob to match.
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"

class OnScreenJoystick final : public Behaviour {
public:
    static constexpr const char* kKindName = "OnScreenJoystick";
    static void describe(Kind<OnScreenJoystick>& kind);
    void on_start() override;
    void on_frame() override;

    // The window's finger input: each axis -1..1, x to the right, y up the screen.
    void touch(Vec2 deflection);
    void release_touch();
    bool is_touched() const { return touched_; }
    // This frame's axes, never longer than 1.
    Vec2 axes() const { return axes_; }

    Ref<> knob;                  // a child widget moved with the stick
    float knob_travel_px = 60.0f;
    std::string axis_x_key;      // store keys for the axes; empty: not stored
    std::string axis_y_key;

private:
    bool touched_ = false;
    Vec2 touch_{0.0f};
    Vec2 axes_{0.0f};
    Vec2 knob_rest_px_{0.0f};
};
