#pragma once
// Small builders that scene content uses to lay out interface widgets and sound objects.
// Positions are on the 1280x720 reference screen (see UiRect).
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/scene_object.h"

class Engine;

namespace palette {
inline constexpr Colour kPanel{0.08f, 0.12f, 0.22f, 0.92f};
inline constexpr Colour kButton{0.15f, 0.55f, 0.95f, 1.0f};
inline constexpr Colour kGo{0.20f, 0.72f, 0.30f, 1.0f};
inline constexpr Colour kStop{0.88f, 0.25f, 0.22f, 1.0f};
inline constexpr Colour kGold{1.0f, 0.80f, 0.15f, 1.0f};
inline constexpr Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Colour kGrey{0.55f, 0.58f, 0.62f, 1.0f};
// Behind a line of guidance over the scene, so it reads over a bright sky or a pale wall.
inline constexpr Colour kHintBackdrop{0.05f, 0.07f, 0.12f, 0.55f};
}  // namespace palette

// Where a mission's button for the moment (open the door, stop the car) sits: from the top, under
// the hint line and the Reset notice, clear of the clocks and the minimap.
inline constexpr float kActionButtonY_px = 330.0f;

// anchor (0..1 of the screen), offset of the centre in reference pixels, size in reference pixels.
inline UiRect ui_rect(float anchor_x, float anchor_y, float offset_x, float offset_y, float width, float height) {
    return UiRect{{anchor_x, anchor_y}, {offset_x, offset_y}, {width, height}};
}
// Centred on the screen.
inline UiRect ui_centre(float offset_x, float offset_y, float width, float height) {
    return ui_rect(0.5f, 0.5f, offset_x, offset_y, width, height);
}

// A group object with a background image; hide it to hide everything in it.
SceneObject& ui_panel(Engine& engine, SceneObject* parent, std::string name, UiRect rect,
                      Colour colour = palette::kPanel, std::string sprite = "panel");
// A bare group object with no widget of its own.
SceneObject& ui_group(Engine& engine, SceneObject* parent, std::string name);
UiText& ui_text(Engine& engine, SceneObject* parent, std::string name, std::string text, UiRect rect,
                float font_px = 32.0f, Colour colour = palette::kWhite);
UiImage& ui_image(Engine& engine, SceneObject* parent, std::string name, std::string sprite, UiRect rect,
                  Colour colour = palette::kWhite);
UiButton& ui_button(Engine& engine, SceneObject* parent, std::string name, std::string label, UiRect rect,
                    std::vector<OpBinding> on_press, Colour colour = palette::kButton);
// An object holding one audio source with a synthesised clip.
AudioSource& sound_object(Engine& engine, SceneObject* parent, std::string name, std::string clip, bool loop = false,
                          float length_s = 1.0f);
