#pragma once
// A small PNG encoder for screenshots: 8-bit RGB or RGBA, scanlines unfiltered, the image data in
// stored (uncompressed) deflate blocks. Files are larger than a compressor's but need no library.
#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;           // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;  // rows top to bottom, width * channels bytes each
};

uint32_t crc32_of(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32_of(const uint8_t* data, size_t size);

std::vector<uint8_t> encode_png(const Image& image);
// Writes the file; false (with one error line) when it cannot be written or the image is malformed.
bool write_png(const std::string& path, const Image& image);

// Brightness spread and colour count of an image, for checking that a render is not blank.
struct ImageStats {
    double luminance_mean = 0.0;
    double luminance_stddev = 0.0;
    size_t distinct_colours = 0;  // counted on colours reduced to 5 bits per channel
};
ImageStats image_stats(const Image& image);
