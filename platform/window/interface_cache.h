#pragma once
// Keeps the interface widgets that look the same frame after frame drawn in a texture of their own,
// so each frame lays that picture over the scene instead of drawing every panel, button and label
// anew, layer over layer. A widget counts as unchanged when its triangles are exactly those of the
// frames before; it is drawn live (each frame, in its turn) while it changes. What is on top stays
// on top: an unchanged widget over one drawn live before it would need a picture laid after that
// live one, and is drawn live too while there is no picture to spare. A picture holds its widgets
// with their colours already weighted by their cover, laid on with one blend, which gives what
// drawing them one by one gives.
#include <GLES3/gl3.h>
#include <imgui.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/window/ui_draw.h"

// Renders `lists` in their order into the bound framebuffer, which shows the part of the window
// from `origin` on `extent` long (window units) at ImGui's framebuffer scale.
void render_draw_lists(const std::vector<ImDrawList*>& lists, ImVec2 origin, ImVec2 extent);

class InterfaceCache {
public:
    // Frames a widget stays the same before it goes into a picture: longer than a clock's second,
    // so one that changes every second or faster is never taken in and the pictures are drawn
    // again only for what changes seldom (the points, a new hint, a dialog coming up).
    static constexpr int kStillFrames = 90;

    InterfaceCache() = default;
    ~InterfaceCache();
    InterfaceCache(const InterfaceCache&) = delete;
    InterfaceCache& operator=(const InterfaceCache&) = delete;

    // A clear list for this frame's drawing under every widget (words and pictures standing in the
    // world). Call after ImGui::NewFrame, with the window's size in window units.
    ImDrawList& begin(Vec2 display);
    // This frame's lists in drawing order: the list begin() gave, the kept picture, then the widgets
    // drawn live. Redraws the picture first when what it holds changed. `drawable_px`: the
    // framebuffer's size.
    std::vector<ImDrawList*> draw(const std::vector<UiElement*>& elements, const UiFonts& fonts, const UiLayout& layout,
                                  glm::ivec2 drawable_px);

    // How often a picture was drawn since the cache was made.
    int picture_redraws() const { return picture_redraws_; }

private:
    static constexpr float kTile = 32.0f;  // window units; larger on a window too big for the grid
    static constexpr float kMaxColumns = 128.0f, kMaxRows = 72.0f;
    // Measured on the software renderer, a second picture laid over a live widget (a dialog over
    // its dimming) cost more time than drawing its widgets live, so one picture is kept.
    static constexpr size_t kMaxPictures = 1;
    using Tiles = std::bitset<128 * 72>;

    struct Widget {
        std::unique_ptr<ImDrawList> list;       // this frame's triangles
        std::vector<ImDrawVert> last_vertices;  // the frame before's, to tell a change
        std::vector<ImDrawIdx> last_indices;
        std::vector<ImVec4> last_shapes;
        uint64_t version = 0;  // counts its changes
        int still_frames = 0;
        bool seen = false;
    };
    struct Kept {
        const UiElement* element;
        uint64_t version;
        bool operator==(const Kept&) const = default;
    };
    // What goes between two pictures: the widgets kept in the picture, then those drawn live.
    struct Stretch {
        std::vector<Kept> kept;
        std::vector<ImDrawList*> kept_lists, live_lists;
        Tiles kept_tiles, live_tiles;
    };
    struct Picture {
        GLuint texture = 0, framebuffer = 0;
        glm::ivec2 size{0};      // its texture's, in pixels
        ImVec2 origin, extent;   // the part of the window it covers, in window units
        std::vector<Kept> kept;  // what it holds
        Tiles tiles;             // where it holds something
        std::unique_ptr<ImDrawList> quads;
    };

    Widget& draw_widget(const UiElement& element, const UiFonts& fonts, const UiLayout& layout);
    std::vector<Stretch> stretches(const std::vector<UiElement*>& elements, const UiFonts& fonts, const UiLayout& layout);
    void mark_tiles(Tiles& tiles, ImVec2 min, ImVec2 max) const;
    Tiles tiles_of(const ImDrawList& list, bool by_triangle) const;
    static void release(Picture& picture);
    void fit_picture(Picture& picture, const Tiles& tiles, glm::ivec2 drawable_px);
    void draw_picture(Picture& picture, std::vector<ImDrawList*>& lists);
    ImDrawList& lay_picture(Picture& picture);

    std::unordered_map<const UiElement*, Widget> widgets_;
    std::unique_ptr<ImDrawList> under_;  // this frame's drawing under the widgets
    std::vector<Picture> pictures_;
    ImVec2 display_{1.0f, 1.0f};
    float tile_ = kTile;
    glm::ivec2 columns_rows_{0};
    int picture_redraws_ = 0;
};
