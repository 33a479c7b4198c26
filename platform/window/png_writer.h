#pragma once
// Screenshots as PNG files: 8-bit RGB or RGBA, compressed by the stb image writer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;             // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;  // rows top to bottom, width * channels bytes each
};

// The file's bytes; empty for a malformed image (no pixels, or not as many as its size says).
std::vector<uint8_t> encode_png(const Image& image);
// Writes the file whole or not at all (a temporary file renamed onto it), replacing a regular file
// there but nothing else (a FIFO, a device, a folder); false, with one error line, when it cannot
// be written or the image is malformed. A failed write leaves what was there.
bool write_png(const std::string& path, const Image& image);
// Writes the image as the first "<prefix>NNNN.png" in `folder` (four digits, more past 9999) that
// nothing holds yet, never over an earlier file. The path written, or empty after one error line.
std::string write_new_png(const std::filesystem::path& folder, const std::string& prefix, const Image& image);

// Brightness spread and colour count of an image, for checking that a render is not blank.
struct ImageStats {
    double luminance_mean = 0.0;
    double luminance_stddev = 0.0;
    size_t distinct_colours = 0;  // counted on colours reduced to 5 bits per channel
};
ImageStats image_stats(const Image& image);
