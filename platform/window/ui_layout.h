#pragma once
// Where on-screen widgets land in a window of any size. The 1280x720 reference screen is scaled
// uniformly by the smaller of the two ratios; the scaled canvas then stretches to the window's
// edges, so widgets anchored to a corner or an edge hug that edge and centred ones stay centred.
// Drawing and hit-testing both go through here, so a button is pressed exactly where it is drawn.
#include <vector>

#include "platform/components.h"
#include "platform/math.h"

class Engine;

inline constexpr Vec2 kReferenceScreen{1280.0f, 720.0f};

struct ScreenRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
};

struct UiLayout {
    Vec2 window{kReferenceScreen};  // window size in window coordinates (what pointer events use)
    float scale = 1.0f;             // window pixels per reference pixel
    // Reference pixels along the top that belong to something else (the advert banner). Widgets
    // are laid out in the canvas below it: top-anchored ones sit under the strip, centred ones in
    // the middle of what is left, bottom-anchored ones stay where they were.
    float top_inset = 0.0f;

    static UiLayout for_window(Vec2 window_size, float top_inset_ref = 0.0f);
    // The canvas in reference pixels: at least 1280x720, wider or taller to fill the window.
    Vec2 canvas() const { return window / scale; }
    ScreenRect place(const UiRect& rect) const;
    // A rect given straight in reference pixels of the canvas (adverts, overlays).
    ScreenRect place_reference(Vec2 min_ref, Vec2 max_ref) const { return {min_ref * scale, max_ref * scale}; }
    float px(float reference_px) const { return reference_px * scale; }
};

// The widgets to draw, in scene order: depth first through the shown objects, so later objects
// (and children after their parent) are drawn on top.
std::vector<UiElement*> visible_ui_elements(const Engine& engine);

// The topmost visible, interactable button whose rect holds `point`, or nullptr. Only buttons take
// presses; images and text over a button do not block it.
UiButton* button_at(const Engine& engine, const UiLayout& layout, Vec2 point);
