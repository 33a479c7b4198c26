#pragma once
// Presses from the mouse and from each finger on a touch screen. A pointer that goes down on a
// button presses it and releases that same button when it lifts, wherever it has moved, so
// several fingers can hold several buttons (steer and throttle) at once. A pointer that goes down
// on a widget worked by dragging (PointerDrag: a slider, the steering wheel) drags it until it
// lifts, unless a button is drawn over it there; one that goes down on a shown on-screen joystick
// (and on no button) works that stick until it lifts. An advert that is up takes the press first.
#include <cstdint>
#include <map>

#include "platform/joystick.h"
#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/window/ui_layout.h"

class Engine;
class HouseAds;

class PointerPresses {
public:
    static constexpr int64_t kMouse = -1;  // fingers use their own non-negative ids

    PointerPresses(Engine& engine, HouseAds* ads) : engine_(engine), ads_(ads) {}

    void down(int64_t pointer, Vec2 at, const UiLayout& layout);
    void up(int64_t pointer);
    // A pointer moved: the joystick it holds, if any, follows it.
    void move(int64_t pointer, Vec2 at, const UiLayout& layout);
    // Lets go of everything (the window lost focus).
    void release_all();
    size_t held_count() const { return held_.size(); }

private:
    Engine& engine_;
    HouseAds* ads_;
    bool grab_joystick(int64_t pointer, Vec2 at, const UiLayout& layout);
    bool grab_drag(int64_t pointer, Vec2 at, const UiLayout& layout);
    void drag(int64_t pointer, Vec2 at, const UiLayout& layout, bool first);

    std::map<int64_t, Ref<>> held_;  // pointer -> the button it pressed
    std::map<int64_t, Ref<OnScreenJoystick>> sticks_;  // pointer -> the joystick it works
    std::map<int64_t, Ref<>> drags_;  // pointer -> the object of the widget it drags
};
