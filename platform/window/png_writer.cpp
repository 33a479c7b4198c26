/*
 * Turns an in-memory image into PNG bytes, puts them on disk, and measures how varied an image's
 * pixels are. Both writers encode the whole image in memory first, so a malformed or unencodable
 * image never touches the disk; an empty byte vector is the failure signal passed between the
 * steps. The writers end a failure with a log line, while encode_png and image_stats stay silent.
 */
#include "platform/window/png_writer.h"

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <unordered_set>

#include <stb/stb_image_write.h>

#include "platform/files.h"
#include "platform/log.h"

namespace {
bool is_well_formed(const Image& image) {
    // The sign tests come first, so the cast never sees a negative width, and size_t(width) widens
    // the product before it can overflow an int.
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

namespace {
constexpr int kMostNumbered = 1000000;

// The encoded image, or empty after one line naming `target`.
std::vector<uint8_t> encoded_or_said(const Image& image, const std::string& target) {
    if (!is_well_formed(image)) {
        log_error("png: cannot write " + escape_text(target) + ": the image is empty or its size does not match its pixels");
        return {};
    }
    std::vector<uint8_t> bytes = encode_png(image);
    if (bytes.empty()) log_error("png: cannot write " + escape_text(target) + ": the image could not be encoded");
    return bytes;
}
}  // namespace

bool write_png(const std::string& path, const Image& image) {
    const std::vector<uint8_t> bytes = encoded_or_said(image, path);
    if (bytes.empty()) return false;
    std::string reason;
    int error_number = 0;
    if (write_file_whole(path, bytes, true, reason, error_number)) return true;
    log_error("png: cannot write " + escape_text(path) + " (" + reason + ")");
    return false;
}

std::string write_new_png(const std::filesystem::path& folder, const std::string& prefix, const Image& image) {
    const std::vector<uint8_t> bytes = encoded_or_said(image, (folder / prefix).string() + "NNNN.png");
    if (bytes.empty()) return {};
    // An error here is dropped because the write below fails too when the folder is missing, and
    // its reason is logged.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string reason;
    for (int n = 1; n <= kMostNumbered; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", n);
        const std::string path = (folder / (prefix + number + ".png")).string();
        int error_number = 0;
        if (write_file_whole(path, bytes, false, reason, error_number)) return path;
        // Only a taken name is worth trying another number; any other error, such as a full disk,
        // would just repeat for each one.
        if (error_number != EEXIST) break;
    }
    log_error("png: cannot write a new " + escape_text(prefix) + "NNNN.png in " + escape_text(folder.string()) + " (" +
              (reason.empty() ? "every number is taken" : reason) + ")");
    return {};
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
        // Drops the low 3 bits of each channel and packs the rest into 15 bits: (255, 128, 7)
        // becomes 31, 16, 0, so 31744 + 512 = 32256.
        colours.insert((uint32_t(p[0] >> 3) << 10) | (uint32_t(p[1] >> 3) << 5) | uint32_t(p[2] >> 3));
    }
    stats.luminance_mean = sum / count;
    // Mean of squares less square of mean: luminances 0 and 100 give 5000 - 2500 = 2500, so 50.
    // Rounding can push a uniform image slightly below zero, which std::max keeps from becoming
    // NaN.
    stats.luminance_stddev = std::sqrt(std::max(0.0, sum_squares / count - stats.luminance_mean * stats.luminance_mean));
    stats.distinct_colours = colours.size();
    return stats;
}
