/*
 * Routes each pointer's press to one owner and keeps sending that pointer's movement there until
 * it lifts. down tries the advert, then a drag widget, then a button, then a joystick; what it
 * grabs is noted in drags_, held_ or sticks_ under the pointer's id, where move and up look it up.
 * Each grab calls up first, so a pointer holds one thing at a time. The refs are tested on each
 * use because the object may be gone by then.
 */
#include "platform/window/pointer_presses.h"

#include <vector>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/house_ads.h"

void PointerPresses::down(int64_t pointer, Vec2 at, const UiLayout& layout) {
    if (ads_ && ads_->press(layout, at)) return;
    if (grab_drag(pointer, at, layout)) return;
    UiButton* button = button_at(engine_, layout, at);
    if (!button) {
        grab_joystick(pointer, at, layout);
        return;
    }
    up(pointer);  // a pointer holds one button at a time
    // Noted only if the engine accepted the press, so up never releases a button that was not
    // pressed.
    if (engine_.press_button(button->object())) held_[pointer] = Ref<>(button->object());
}

// The stick's deflection is the pointer's offset from the ring's centre, a full push at its edge.
bool PointerPresses::grab_joystick(int64_t pointer, Vec2 at, const UiLayout& layout) {
    for (OnScreenJoystick* stick : engine_.find_all<OnScreenJoystick>()) {
        const UiElement* ring = stick->object().get<UiElement>();
        if (!ring || !ring->is_visible() || !layout.place(ring->rect).contains(at)) continue;
        up(pointer);
        sticks_[pointer] = Ref<OnScreenJoystick>(stick);
        // The entry in sticks_ must exist first, since move finds the stick through it. The stick
        // deflects from the touch itself, without waiting for a movement.
        move(pointer, at, layout);
        return true;
    }
    return false;
}

namespace {
// The widget dragged by a pointer on `object`, if it takes drags now.
PointerDrag* drag_widget(const SceneObject* object) {
    PointerDrag* widget = object ? object->get<PointerDrag>() : nullptr;
    return widget && widget->takes_drag() ? widget : nullptr;
}

// (0, 0) at the area's centre, ±1 at its edges.
Vec2 relative_to(const ScreenRect& area, Vec2 at) { return (at - area.centre()) / glm::max(area.size() * 0.5f, Vec2(1.0f)); }

// Widens only the height, by a share of it on each side: a bar 20 high with a margin of 0.5 can be
// grabbed from 10 above to 10 below.
ScreenRect grab_area(const UiElement& element, const PointerDrag& widget, const UiLayout& layout) {
    ScreenRect area = layout.place(element.rect);
    const float margin = area.size().y * widget.grab_margin();
    area.min.y -= margin;
    area.max.y += margin;
    return area;
}
}  // namespace

// The topmost widget under the pointer decides: a button there takes the press instead.
bool PointerPresses::grab_drag(int64_t pointer, Vec2 at, const UiLayout& layout) {
    const std::vector<UiElement*> elements = visible_ui_elements(engine_);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const auto* button = dynamic_cast<const UiButton*>(*it);
        if (button && button->interactable && layout.place(button->rect).contains(at)) return false;
        const PointerDrag* widget = drag_widget(&(*it)->object());
        if (!widget || !grab_area(**it, *widget, layout).contains(at)) continue;
        up(pointer);
        drags_[pointer] = Ref<>(&(*it)->object());
        drag(pointer, at, layout, true);
        return true;
    }
    return false;
}

void PointerPresses::drag(int64_t pointer, Vec2 at, const UiLayout& layout, bool first) {
    SceneObject* object = drags_[pointer].get();
    PointerDrag* widget = drag_widget(object);
    const UiElement* element = object ? object->get<UiElement>() : nullptr;
    if (!widget || !element) return;
    // Measured against the plain rectangle, not the widened grab area, so a position past the edge
    // goes beyond 1: with x from 100 to 300, 250 gives 0.5 and 320 gives 1.2.
    widget->drag(relative_to(layout.place(element->rect), at), first);
}

void PointerPresses::move(int64_t pointer, Vec2 at, const UiLayout& layout) {
    if (drags_.count(pointer)) return drag(pointer, at, layout, false);
    const auto held = sticks_.find(pointer);
    if (held == sticks_.end()) return;
    OnScreenJoystick* stick = held->second.get();
    const UiElement* ring = stick ? stick->object().get<UiElement>() : nullptr;
    if (!ring) return;
    const Vec2 offset = relative_to(layout.place(ring->rect), at);
    stick->touch({offset.x, -offset.y});  // screen y grows downwards, the stick's upwards
}

void PointerPresses::up(int64_t pointer) {
    // let_go is called without asking takes_drag, so a widget that stopped taking drags meanwhile
    // still hears that its drag ended.
    if (auto dragged = drags_.find(pointer); dragged != drags_.end()) {
        if (SceneObject* object = dragged->second.get())
            if (auto* widget = object->get<PointerDrag>()) widget->let_go();
        drags_.erase(dragged);
    }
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

// Each up erases the entry it was given, which is what ends these loops.
void PointerPresses::release_all() {
    while (!drags_.empty()) up(drags_.begin()->first);
    while (!sticks_.empty()) up(sticks_.begin()->first);
    while (!held_.empty()) up(held_.begin()->first);
}
