/*
 * Draws by setting pixels in a buffer of three bytes each, stored row by row from the top. The
 * circle, polygon and line walk the pixels of their bounding box and keep those whose centre lies
 * inside the shape, while text is made of small filled rectangles. Everything is written through
 * put, which drops pixels outside the picture, so shapes may hang over the edge. Nothing is
 * blended: a later shape replaces what is under it.
 */
#include "content/map_canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
// Seven rows of five dots each, the top row first, the leftmost dot the highest bit.
struct Glyph {
    char character;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'_', {0, 0, 0, 0, 0, 0, 31}},       {'.', {0, 0, 0, 0, 0, 12, 12}},      {'-', {0, 0, 0, 31, 0, 0, 0}},
    {':', {0, 12, 12, 0, 12, 12, 0}},
};

const Glyph* glyph_of(char character) {
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold. Only capitals are in the table, so lower case is found through this
    // step.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == upper) return &glyph;
    return nullptr;
}

// With y pointing down, the result is positive when b is turned clockwise from a on the screen,
// negative when anticlockwise and zero when they are parallel.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

MapColour map_colour(Colour colour) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. Adding
    // a half rounds to nearest: 0.5 becomes 127.5, then 128. Alpha is dropped.
    auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

MapCanvas::MapCanvas(int width, int height, MapColour background)
    : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height * 3) {
    for (size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = background.r;
        rgb_[i + 1] = background.g;
        rgb_[i + 2] = background.b;
    }
}

void MapCanvas::put(int x, int y, MapColour colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // In a picture 100 wide, pixel (2, 1) starts at byte (100 + 2) * 3 = 306. Widening y first
    // keeps the product out of int range trouble.
    uint8_t* pixel = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
}

// The high edge is exclusive and partly covered pixels are filled whole: x from 2 to 5 fills 2, 3
// and 4, while 2.3 to 5.1 fills 2 to 5. Rectangles that share a whole-number edge therefore
// neither overlap nor leave a gap.
void MapCanvas::fill_rect(Vec2 low, Vec2 high, MapColour colour) {
    for (int y = static_cast<int>(std::floor(low.y)); y < static_cast<int>(std::ceil(high.y)); ++y)
        for (int x = static_cast<int>(std::floor(low.x)); x < static_cast<int>(std::ceil(high.x)); ++x) put(x, y, colour);
}

// A small circle can miss every pixel centre and draw nothing, such as radius 0.3 around (5, 5),
// where the nearest centres are about 0.7 away.
void MapCanvas::fill_circle(Vec2 centre, float radius, MapColour colour) {
    for (int y = static_cast<int>(std::floor(centre.y - radius)); y <= static_cast<int>(std::ceil(centre.y + radius)); ++y)
        for (int x = static_cast<int>(std::floor(centre.x - radius)); x <= static_cast<int>(std::ceil(centre.x + radius)); ++x)
            if (glm::length(Vec2(x + 0.5f, y + 0.5f) - centre) <= radius) put(x, y, colour);
}

void MapCanvas::fill_polygon(const std::vector<Vec2>& corners, MapColour colour) {
    if (corners.size() < 3) return;
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    for (int y = static_cast<int>(std::floor(low.y)); y <= static_cast<int>(std::ceil(high.y)); ++y)
        for (int x = static_cast<int>(std::floor(low.x)); x <= static_cast<int>(std::ceil(high.x)); ++x) {
            const Vec2 p(x + 0.5f, y + 0.5f);
            bool any_left = false, any_right = false;
            for (size_t i = 0; i < corners.size(); ++i) {
                // The sign tells which side of this edge the pixel centre is on, and the modulo
                // closes the outline from the last corner to the first. Inside a convex shape all
                // signs agree; a centre exactly on an edge gives zero and still counts as inside.
                // For a square from (0, 0) to (4, 4), the centre (4.5, 2.5) gets +10 from the top
                // edge and -2 from the right one, so it is left out.
                const float side = cross(corners[(i + 1) % corners.size()] - corners[i], p - corners[i]);
                any_left = any_left || side < 0.0f;
                any_right = any_right || side > 0.0f;
            }
            if (!(any_left && any_right)) put(x, y, colour);
        }
}

void MapCanvas::line(Vec2 from, Vec2 to, float width, MapColour colour) {
    const float half = width * 0.5f;
    const Vec2 low = glm::min(from, to) - Vec2(half), high = glm::max(from, to) + Vec2(half);
    const Vec2 span = to - from;
    const float length_sq = glm::dot(span, span);
    for (int y = static_cast<int>(std::floor(low.y)); y <= static_cast<int>(std::ceil(high.y)); ++y)
        for (int x = static_cast<int>(std::floor(low.x)); x <= static_cast<int>(std::ceil(high.x)); ++x) {
            const Vec2 p(x + 0.5f, y + 0.5f);
            // The share of the way along the line at which it comes nearest to the pixel. Clamping
            // it to the two ends is what rounds them: for a line from (0, 0) to (10, 0) of width
            // 4, the centre (11.5, 0.5) is measured from the end point, about 1.6 away, and is
            // drawn. A line of no length would divide by zero, so it uses its start and becomes a
            // dot.
            const float t = length_sq > 0.0f ? std::clamp(glm::dot(p - from, span) / length_sq, 0.0f, 1.0f) : 0.0f;
            if (glm::length(p - (from + span * t)) <= half) put(x, y, colour);
        }
}

void MapCanvas::text(Vec2 at, std::string_view words, int scale, MapColour colour) {
    for (size_t i = 0; i < words.size(); ++i) {
        const Glyph* glyph = glyph_of(words[i]);
        if (!glyph) continue;
        // Five dots and a one-dot gap make a step of six, the same step text_width counts. The
        // place comes from the index, so a space or unknown character leaves a blank of full
        // width. At scale 2 the third character starts 24 pixels to the right.
        const Vec2 corner = at + Vec2(static_cast<float>(i * 6 * scale), 0.0f);
        // Shifting 16 right by the dot number tests the bits from left to right: the top row of A
        // is 14, binary 01110, which lights the middle three dots.
        for (int row = 0; row < 7; ++row)
            for (int dot = 0; dot < 5; ++dot)
                if (glyph->rows[row] & (16 >> dot))
                    fill_rect(corner + Vec2(dot * scale, row * scale), corner + Vec2((dot + 1) * scale, (row + 1) * scale),
                              colour);
    }
}
