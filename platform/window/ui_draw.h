#pragma once
// Draws the on-screen interface with Dear ImGui draw lists: every visible widget in scene order
// (later ones on top), placed by the shared UiLayout, plus world text projected from 3D.
#include <imgui.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/components.h"
#include "platform/window/scene_reader.h"
#include "platform/window/ui_layout.h"

// The interface's typefaces at a few sizes; text of any size is drawn from the nearest larger one.
class UiFonts {
public:
    // Before the renderer backend builds the font texture. `pixel_ratio`: framebuffer pixels per
    // window unit (2 on a high-density screen), so glyphs are rasterised at the size shown.
    void load(ImGuiIO& io, float pixel_ratio);
    ImFont* pick(float size, bool bold) const;
    float pixel_ratio() const { return pixel_ratio_; }

private:
    std::vector<ImFont*> regular_, bold_;
    float pixel_ratio_ = 1.0f;
};

struct TextStyle {
    float size = 24.0f;  // window units
    bool bold = false;
    TextAlign align = TextAlign::centre;
    bool shadow = true;
    bool wrap = true;  // break lines at the rect's width; otherwise only at newlines
    ImU32 backdrop = 0;  // a rounded band just around the lines, when not fully transparent
};

// Word-wrapped to the rect's width, each line aligned, the block centred on the rect vertically.
void draw_text(ImDrawList& list, const UiFonts& fonts, std::string_view text, const ScreenRect& rect, ImU32 colour,
               const TextStyle& style);

// The minimap's pointer: a round body on the bus with a nose sticking out ahead, so the heading
// reads at every angle (a bare triangle near equilateral reads along whichever edge lies flat, and
// looked as if it turned the wrong way through bends). `world_forward` is the pointer's heading in
// the world (x east, z north); the map is drawn north up, so east is to the right.
struct MapPointerShape {
    Vec2 centre;
    float body_radius;
    Vec2 tip, base_left, base_right;  // the nose
};
MapPointerShape map_pointer_shape(Vec2 at, Vec3 world_forward, float size);

// A minimap in `rect`: its lines, every shown MapMark of the engine's scene and its pointer.
void draw_map(ImDrawList& list, const Engine& engine, const UiLayout& layout, const UiMap& map, const ScreenRect& rect);

// One visible widget; the interface is its widgets drawn in scene order (later ones on top).
void draw_ui_element(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, const UiElement& element);

// The keyboard focus: a thick bright outline with a dark edge, so it shows on light and dark
// backgrounds alike, just outside `rect`.
void draw_focus_ring(ImDrawList& list, const UiLayout& layout, const ScreenRect& rect);

// Projects world points onto the window as the camera sees them.
class WorldToScreen {
public:
    WorldToScreen(const CameraView& camera, Vec2 window_size);
    struct Spot {
        Vec2 at;          // window units
        float px_per_m;   // how large a metre looks there
    };
    std::optional<Spot> project(Vec3 position) const;  // nothing behind the camera

private:
    glm::mat4 view_projection_;
    float focal_px_;
    float near_m_;
    Vec2 window_;
};

// Interface images standing in the world, centred on their projected place and sized by distance.
void draw_world_images(ImDrawList& list, const std::vector<WorldImage>& images, const CameraView& camera, Vec2 window_size);

// A short notice for the player ("Screenshot saved") in a dark pill near the top of the canvas.
void draw_notice(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, std::string_view text);
// The frames-per-second counter, in the bottom-right corner.
void draw_frame_rate(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout, std::string_view text);
// "AUTOPILOT" on a red pill at the top right, under the buttons, while the autopilot drives; and
// where it sits on the canvas.
void draw_autopilot_badge(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout);
UiRect autopilot_badge_rect();

// Where the interface has something to read or press: the rects of the visible widgets, leaving out
// empty texts and what covers most of the screen (a dialog's dimming, a waiting image).
std::vector<ScreenRect> interface_footprint(const UiLayout& layout, const std::vector<UiElement*>& elements);

// World text at its projected place, sized by distance; nothing for text behind the camera. A text
// that lands on the interface's `footprint` is drawn faint, so a sign in the world never covers the
// hint, the clocks or a button.
void draw_world_text(ImDrawList& list, const UiFonts& fonts, const std::vector<WorldText>& texts, const CameraView& camera,
                     Vec2 window_size, const std::vector<ScreenRect>& footprint = {});

ImU32 to_imgui(Colour colour);
