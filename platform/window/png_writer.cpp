/*
 * Encodes images as PNG in memory or to a file, and measures an image's brightness and colour
 * variety. The three entry points check the image's shape first; write_png builds on encode_png
 * and logs failures.
 */
#include "platform/window/png_writer.h"

#include <cmath>
#include <fstream>
#include <unordered_set>

#include <stb/stb_image_write.h>

#include "platform/log.h"

namespace {
bool is_well_formed(const Image& image) {
    // The cast widens the product from the start, so large dimensions don't overflow int.
    return image.width > 0 && image.height > 0 && (image.channels == 3 || image.channels == 4) &&
           image.pixels.size() == size_t(image.width) * image.height * image.channels;
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> encode_png(const Image& image) {
    std::vector<uint8_t> out;
    if (!is_well_formed(image)) return out;
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, image.channels, image.pixels.data(),
                                image.width * image.channels))
        out.clear();
    return out;
}

bool write_png(const std::string& path, const Image& image) {
    // Checked before the file is opened, so a malformed image leaves an existing file alone.
    if (!is_well_formed(image)) {
        log_error("png: cannot write " + path + ": the image is empty or its size does not match its pixels");
        return false;
    }
    const std::vector<uint8_t> bytes = encode_png(image);
    std::ofstream file(path, std::ios::binary);
    // An empty result means encoding failed; setting failbit makes the write do nothing and sends
    // this case through the same error branch as a failed open.
    if (bytes.empty()) file.setstate(std::ios::failbit);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        log_error("png: cannot write " + path);
        return false;
    }
    return true;
}

ImageStats image_stats(const Image& image) {
    ImageStats stats;
    if (!is_well_formed(image)) return stats;
    const size_t count = size_t(image.width) * image.height;
    double sum = 0.0, sum_squares = 0.0;
    std::unordered_set<uint32_t> colours;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[i * image.channels];
        const double luminance = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += luminance;
        sum_squares += luminance * luminance;
        // Keeps 5 bits a channel, so near shades count as one: 200 and 207 both become 25.
        colours.insert((uint32_t(p[0] >> 3) << 10) | (uint32_t(p[1] >> 3) << 5) | uint32_t(p[2] >> 3));
    }
    stats.luminance_mean = sum / count;
    // Rounding can take the variance of a flat image just below 0, which sqrt would turn into NaN.
    stats.luminance_stddev = std::sqrt(std::max(0.0, sum_squares / count - stats.luminance_mean * stats.luminance_mean));
    stats.distinct_colours = colours.size();
    return stats;
}
