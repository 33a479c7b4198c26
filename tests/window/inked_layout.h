#pragma once
// Where the window draws a widget for layout checks: a text's letters rather than its whole rect.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/components.h"
#include "platform/window/ui_layout.h"

inline constexpr float kGlyphWidth = 0.56f;  // of the font size, a little over the typeface's average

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
