#pragma once
// Where the window draws a widget's ink, for checking that widgets do not cover each other.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/components.h"
#include "platform/window/ui_layout.h"

inline constexpr float kGlyphWidth = 0.56f;  // of the font size, a little over the typeface's average

// The object carrying the outermost element that `element` is part of: a panel and what is drawn
// on it are one widget, a lone text or button is its own.
inline const SceneObject* widget_of(const UiElement& element) {
    const SceneObject* widget = &element.object();
    for (const SceneObject* above = widget->parent(); above; above = above->parent())
        for (const auto& component : above->components())
            if (dynamic_cast<const UiElement*>(component.get())) widget = above;
    return widget;
}

inline int layer_of(const UiElement& element) {
    for (const SceneObject* at = &element.object(); at; at = at->parent())
        for (const auto& component : at->components())
            if (auto* e = dynamic_cast<const UiElement*>(component.get()); e && e->layer != 0) return e->layer;
    return 0;
}

// Where a text's letters land (wrapped to its rect's width as the window wraps it), not its whole
// rect; nothing for an empty text.
inline std::optional<ScreenRect> inked_rect(const UiElement& element, const UiLayout& layout) {
    const ScreenRect rect = layout.place(element.rect);
    const auto* text = dynamic_cast<const UiText*>(&element);
    if (!text) return rect;
    if (text->text.find_first_not_of(" \n") == std::string::npos) return std::nullopt;
    size_t longest = 0, lines = 0;
    for (size_t start = 0; start <= text->text.size(); ++lines) {
        const size_t end = std::min(text->text.find('\n', start), text->text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    const float font = layout.px(text->font_px);
    const float one_line = float(longest) * font * kGlyphWidth;
    const float width = std::min(one_line, rect.size().x);
    const float height = float(lines) * std::ceil(one_line / std::max(rect.size().x, 1.0f)) * font * 1.12f;
    const float left = text->align == TextAlign::left    ? rect.min.x
                       : text->align == TextAlign::right ? rect.max.x - width
                                                         : rect.centre().x - width * 0.5f;
    const float middle = rect.centre().y;
    return ScreenRect{{left, middle - height * 0.5f}, {left + width, middle + height * 0.5f}};
}

inline bool overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float kTouch_px = 1.0f;  // edges that meet do not cover each other
    return a.min.x + kTouch_px < b.max.x && b.min.x + kTouch_px < a.max.x && a.min.y + kTouch_px < b.max.y &&
           b.min.y + kTouch_px < a.max.y;
}

