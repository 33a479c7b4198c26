#pragma once
// Pieces the front-end screens share: the click sound, full-screen backdrops, dialogs that take
// every press meant for the screen behind them, and the loading overlay with its progress bar.
#include <string>

#include "content/ui_kit.h"
#include "frontend/loading_screen.h"

namespace frontend_colours {
inline constexpr Colour kSky{0.42f, 0.72f, 0.98f, 1.0f};
inline constexpr Colour kAsphalt{0.24f, 0.25f, 0.28f, 1.0f};
inline constexpr Colour kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Colour kOrange{1.0f, 0.55f, 0.15f, 1.0f};
inline constexpr Colour kPurple{0.55f, 0.35f, 0.85f, 1.0f};
inline constexpr Colour kNight{0.06f, 0.09f, 0.18f, 1.0f};
inline constexpr Colour kInvisible{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace frontend_colours

// The object "buttonclick" with the click clip, which every button handler plays first.
void build_click_sound(Engine& engine);

// A plain image covering the whole screen, whatever the window's shape.
UiImage& build_backdrop(Engine& engine, SceneObject* parent, std::string name, Colour colour);

// An invisible button over the whole screen with no operations: placed first in a dialog, it
// takes the presses that would otherwise reach the buttons behind the dialog.
UiButton& build_press_blocker(Engine& engine, SceneObject* parent, std::string name);

// The road along the bottom of the menu screens, with its centre line.
void build_menu_road(Engine& engine);

// The game's logo: the badge with a bus and the name beside it, its centre `centre_y_px` below
// the top of the screen. The name is a child, so it hides with the badge.
UiImage& build_logo_badge(Engine& engine, std::string name, float centre_y_px);

// A dialog hidden until shown: a dimmed backdrop, the press blocker, a panel of `size_px` at the
// centre and its title near the top. Its buttons and texts go under the returned root.
SceneObject& build_dialog(Engine& engine, std::string name, std::string title, Vec2 size_px);

// The loading screen: a shown root "LoadingScreen" carrying the behaviour (its timed sequence
// must keep running), whose hidden child "Loading Overlay" covers the screen with a caption and
// the progress bar "Loading Bar". Build it after everything it must cover.
LoadingScreen& build_loading_screen(Engine& engine, std::string caption);

// Puts a finished dialog made by build_dialog (every part added) on draw layer `layer`, above the
// menu's other dialogs: the exit prompt, which the back key opens over whatever else is open,
// must show on top of it.
void raise_dialog(SceneObject& dialog, int layer);
