#pragma once
// A small software canvas for level maps: filled shapes, thick lines and a 5x7 pixel font, in
// pixel coordinates (x right, y down), clipped to the picture.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

struct MapColour {
    uint8_t r, g, b;
};
MapColour map_colour(Colour colour);

class MapCanvas {
public:
    MapCanvas(int width, int height, MapColour background);

    void fill_rect(Vec2 low, Vec2 high, MapColour colour);
    void fill_circle(Vec2 centre, float radius, MapColour colour);
    // A convex polygon, corners in either winding.
    void fill_polygon(const std::vector<Vec2>& corners, MapColour colour);
    // A line `width` pixels thick with round ends.
    void line(Vec2 from, Vec2 to, float width, MapColour colour);
    // Letters (either case), digits, space and _ . - : in a 5x7 font, `scale` pixels a dot;
    // the top left corner at `at`.
    void text(Vec2 at, std::string_view words, int scale, MapColour colour);
    static int text_width(std::string_view words, int scale) { return static_cast<int>(words.size()) * 6 * scale; }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgb() const { return rgb_; }

private:
    void put(int x, int y, MapColour colour);

    int width_, height_;
    std::vector<uint8_t> rgb_;
};
