#include "platform/window/ui_layout.h"

#include <algorithm>

#include "platform/engine.h"

UiLayout UiLayout::for_window(Vec2 window_size) {
    UiLayout layout;
    layout.window = glm::max(window_size, Vec2(1.0f));
    layout.scale = std::min(layout.window.x / kReferenceScreen.x, layout.window.y / kReferenceScreen.y);
    return layout;
}

ScreenRect UiLayout::place(const UiRect& rect) const {
    const Vec2 centre_ref = rect.anchor * canvas() + rect.offset;
    const Vec2 half_ref = glm::abs(rect.size) * 0.5f;
    return {(centre_ref - half_ref) * scale, (centre_ref + half_ref) * scale};
}

namespace {
// Images standing in the world are drawn with the scene, not on the screen.
bool stands_in_world(const UiElement& element) {
    auto* image = dynamic_cast<const UiImage*>(&element);
    return image && image->world_height_m > 0.0f;
}
}  // namespace

std::vector<UiElement*> visible_ui_elements(const Engine& engine) {
    std::vector<UiElement*> found;
    engine.for_each_object([&](SceneObject& object) {
        if (object.components().empty() || !object.is_shown()) return;
        for (const auto& component : object.components())
            if (auto* element = dynamic_cast<UiElement*>(component.get()); element && element->is_enabled() &&
                                                                             !stands_in_world(*element))
                found.push_back(element);
    });
    return found;
}

UiButton* button_at(const Engine& engine, const UiLayout& layout, Vec2 point) {
    const std::vector<UiElement*> elements = visible_ui_elements(engine);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        auto* button = dynamic_cast<UiButton*>(*it);
        if (button && button->interactable && layout.place(button->rect).contains(point)) return button;
    }
    return nullptr;
}
