#include "platform/window/pointer_presses.h"

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/house_ads.h"

void PointerPresses::down(int64_t pointer, Vec2 at, const UiLayout& layout) {
    if (ads_ && ads_->press(layout, at)) return;
    UiButton* button = button_at(engine_, layout, at);
    if (!button) return;
    up(pointer);  // a pointer holds one button at a time
    if (engine_.press_button(button->object())) held_[pointer] = Ref<>(button->object());
}

void PointerPresses::up(int64_t pointer) {
    auto held = held_.find(pointer);
    if (held == held_.end()) return;
    SceneObject* object = held->second.get();
    held_.erase(held);
    if (object) engine_.release_button(*object);
}

void PointerPresses::release_all() {
    while (!held_.empty()) up(held_.begin()->first);
}
