/*
 * Routes each pointer press to an advert, a button or an on-screen joystick, in that order, and
 * lets go again when the pointer lifts. What a pointer took is kept under its id in held_ or
 * sticks_, and up() looks there instead of at a position. Both maps hold Refs that are resolved
 * and tested for null at each use, so an object that has gone in the meantime is skipped.
 */
#include "platform/window/pointer_presses.h"

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/house_ads.h"

void PointerPresses::down(int64_t pointer, Vec2 at, const UiLayout& layout) {
    if (ads_ && ads_->press(layout, at)) return;
    UiButton* button = button_at(engine_, layout, at);
    if (!button) {
        grab_joystick(pointer, at, layout);
        return;
    }
    up(pointer);  // a pointer holds one button at a time
    // Recorded only if the engine accepts the press, so up() never releases a button that was
    // refused.
    if (engine_.press_button(button->object())) held_[pointer] = Ref<>(button->object());
}

// The stick's deflection is the pointer's offset from the ring's centre, a full push at its edge.
bool PointerPresses::grab_joystick(int64_t pointer, Vec2 at, const UiLayout& layout) {
    for (OnScreenJoystick* stick : engine_.find_all<OnScreenJoystick>()) {
        const UiElement* ring = stick->object().get<UiElement>();
        if (!ring || !ring->is_visible() || !layout.place(ring->rect).contains(at)) continue;
        up(pointer);
        sticks_[pointer] = Ref<OnScreenJoystick>(stick);
        // The touch-down point already deflects the stick, before the pointer moves at all.
        move(pointer, at, layout);
        return true;
    }
    return false;
}

void PointerPresses::move(int64_t pointer, Vec2 at, const UiLayout& layout) {
    const auto held = sticks_.find(pointer);
    if (held == sticks_.end()) return;
    OnScreenJoystick* stick = held->second.get();
    const UiElement* ring = stick ? stick->object().get<UiElement>() : nullptr;
    if (!ring) return;
    const ScreenRect area = layout.place(ring->rect);
    // On a ring 200 wide centred at x = 300, a pointer at x = 350 gives 50 / 100 = 0.5. The floor
    // of 1 avoids dividing by zero on a ring without size.
    const Vec2 offset = (at - area.centre()) / glm::max(area.size() * 0.5f, Vec2(1.0f));
    stick->touch({offset.x, -offset.y});  // screen y grows downwards, the stick's upwards
}

void PointerPresses::up(int64_t pointer) {
    if (auto stick = sticks_.find(pointer); stick != sticks_.end()) {
        if (OnScreenJoystick* held_stick = stick->second.get()) held_stick->release_touch();
        sticks_.erase(stick);
    }
    auto held = held_.find(pointer);
    if (held == held_.end()) return;
    SceneObject* object = held->second.get();
    held_.erase(held);
    if (object) engine_.release_button(*object);
}

// Each up() erases the entry it was given, which is what ends these loops.
void PointerPresses::release_all() {
    while (!sticks_.empty()) up(sticks_.begin()->first);
    while (!held_.empty()) up(held_.begin()->first);
}
