/*
 * Converts interface rects from reference units to window units, and works out which elements are
 * on screen and which button lies under a point. for_window fixes the scale and top inset that
 * place then applies. visible_ui_elements gives the drawing order, and button_at walks the same
 * list backwards so that the topmost matching button wins.
 */
#include "platform/window/ui_layout.h"

#include <algorithm>

#include "platform/engine.h"

UiLayout UiLayout::for_window(Vec2 window_size, float top_inset_ref) {
    UiLayout layout;
    layout.window = glm::max(window_size, Vec2(1.0f));
    // The smaller ratio lets the whole reference screen fit in the window.
    layout.scale = std::min(layout.window.x / kReferenceScreen.x, layout.window.y / kReferenceScreen.y);
    // Comes after window and scale are set, as canvas() describes the layout built so far.
    layout.top_inset = std::clamp(top_inset_ref, 0.0f, layout.canvas().y * 0.5f);
    return layout;
}

ScreenRect UiLayout::place(const UiRect& rect) const {
    const Vec2 canvas_ref = canvas();
    // Anchors span the area below the inset: with a canvas 1000 high and an inset of 100, anchor
    // 0.5 lies at 550.
    const Vec2 centre_ref = Vec2(rect.anchor.x * canvas_ref.x, top_inset + rect.anchor.y * (canvas_ref.y - top_inset)) +
                            rect.offset;
    const Vec2 half_ref = glm::abs(rect.size) * 0.5f;
    return {(centre_ref - half_ref) * scale, (centre_ref + half_ref) * scale};
}

namespace {
// Images standing in the world are drawn with the scene, not on the screen.
bool stands_in_world(const UiElement& element) {
    auto* image = dynamic_cast<const UiImage*>(&element);
    return image && image->world_height_m > 0.0f;
}

int own_layer(const SceneObject& object) {
    for (const auto& component : object.components())
        if (auto* element = dynamic_cast<const UiElement*>(component.get()); element && element->layer != 0)
            return element->layer;
    return 0;
}

// Zero means inherit: the nearest ancestor with a non-zero layer decides.
int layer_of(const UiElement& element) {
    if (element.layer != 0) return element.layer;
    for (const SceneObject* above = element.object().parent(); above; above = above->parent())
        if (const int layer = own_layer(*above); layer != 0) return layer;
    return 0;
}
}  // namespace

std::vector<UiElement*> visible_ui_elements(const Engine& engine) {
    std::vector<std::pair<int, UiElement*>> found;
    engine.for_each_object([&](SceneObject& object) {
        if (object.components().empty() || !object.is_shown()) return;
        for (const auto& component : object.components())
            if (auto* element = dynamic_cast<UiElement*>(component.get());
                element && element->is_enabled() && !stands_in_world(*element))
                found.push_back({layer_of(*element), element});
    });
    // The sort must be stable to keep scene order within a layer.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UiElement*> elements;
    elements.reserve(found.size());
    for (const auto& [layer, element] : found) elements.push_back(element);
    return elements;
}

UiButton* button_at(const Engine& engine, const UiLayout& layout, Vec2 point) {
    const std::vector<UiElement*> elements = visible_ui_elements(engine);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        auto* button = dynamic_cast<UiButton*>(*it);
        // Other elements and disabled buttons are passed over, so they don't block a button
        // beneath them.
        if (button && button->interactable && layout.place(button->rect).contains(point)) return button;
    }
    return nullptr;
}
