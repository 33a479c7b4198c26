// busdrive-icon FILE.png: draws the game's 256x256 desktop icon, a yellow bus seen from the side
// on a rounded blue tile, and writes it as a PNG. Run at build time; the icon is installed with
// the game's desktop entry.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/window/png_writer.h"

namespace {
constexpr int kSize = 256;

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba kTile{40, 96, 176, 255};
constexpr Rgba kBody{245, 190, 30, 255};
constexpr Rgba kGlass{30, 40, 56, 255};
constexpr Rgba kTyre{26, 26, 28, 255};
constexpr Rgba kHub{200, 200, 205, 255};
constexpr Rgba kLight{255, 244, 200, 255};

void put(Image& image, int x, int y, Rgba c) {
    uint8_t* at = &image.pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
    at[0] = c.r, at[1] = c.g, at[2] = c.b, at[3] = c.a;
}

// A rectangle from (x0, y0) to (x1, y1) with corners rounded by `radius`.
void rounded_box(Image& image, int x0, int y0, int x1, int y1, int radius, Rgba c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int cx = std::clamp(x, x0 + radius, x1 - 1 - radius);
            const int cy = std::clamp(y, y0 + radius, y1 - 1 - radius);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) put(image, x, y, c);
        }
}

void disc(Image& image, int cx, int cy, int radius, Rgba c) {
    rounded_box(image, cx - radius, cy - radius, cx + radius + 1, cy + radius + 1, radius, c);
}

Image draw_icon() {
    Image image{kSize, kSize, 4, std::vector<uint8_t>(kSize * kSize * 4, 0)};
    rounded_box(image, 8, 8, 248, 248, 44, kTile);
    rounded_box(image, 28, 72, 228, 180, 18, kBody);           // the body
    for (int window = 0; window < 4; ++window)                  // side windows
        rounded_box(image, 44 + window * 38, 86, 74 + window * 38, 122, 5, kGlass);
    rounded_box(image, 196, 86, 218, 140, 5, kGlass);          // the door
    rounded_box(image, 216, 150, 226, 164, 3, kLight);          // headlight
    for (int axle : {72, 184}) {
        disc(image, axle, 180, 26, kTyre);
        disc(image, axle, 180, 11, kHub);
    }
    return image;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: busdrive-icon FILE.png\n");
        return 2;
    }
    return write_png(argv[1], draw_icon()) ? 0 : 1;
}
