#pragma once
// The interface's pictures, drawn from shapes instead of image files. A sprite fills its rect in
// the given colour; names the game uses for pictures are listed in kSpriteNames, and any other
// name (or none) draws a rounded rectangle.
#include <imgui.h>

#include <string_view>

#include "platform/window/ui_layout.h"

void draw_sprite(ImDrawList& list, std::string_view name, const ScreenRect& rect, ImU32 colour);
bool is_known_sprite(std::string_view name);

inline constexpr std::string_view kSpriteNames[] = {
    "panel", "star", "lock", "meter", "needle", "arrow_left", "arrow_right", "arrow_up", "arrow_down", "logo",
    "circle", "coin", "pause", "play", "home", "retry", "gear", "tick", "cross", "bus", "steering_wheel", "pedal_accelerator", "pedal_brake",
    "flame1", "flame2", "flame3", "flame4"};

// Fills a polygon that is star-shaped around its first point (a pie, a star) as a fan from that
// point, then smooths its rim with a thin outline; AddConvexPolyFilled alone would fold it.
void fill_fan(ImDrawList& list, const ImVec2* points, int count, ImU32 colour);

ImU32 scale_colour(ImU32 colour, float brightness, float alpha = 1.0f);
