#include "platform/window/png_writer.h"

#include <array>
#include <cmath>
#include <fstream>
#include <unordered_set>

#include "platform/log.h"

namespace {
constexpr size_t kMaxStoredBlock = 65535;

const std::array<uint32_t, 256>& crc_table() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> built{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            built[n] = c;
        }
        return built;
    }();
    return table;
}

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put_u32(out, static_cast<uint32_t>(data.size()));
    const size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc32_of(out.data() + type_at, data.size() + 4));
}

// The zlib stream: header, stored blocks of at most 64 KiB, Adler-32 of the raw bytes.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out{0x78, 0x01};
    size_t at = 0;
    do {
        const size_t length = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    put_u32(out, adler32_of(raw.data(), raw.size()));
    return out;
}

bool is_well_formed(const Image& image) {
    return image.width > 0 && image.height > 0 && (image.channels == 3 || image.channels == 4) &&
           image.pixels.size() == size_t(image.width) * image.height * image.channels;
}
}  // namespace

uint32_t crc32_of(const uint8_t* data, size_t size, uint32_t crc) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = crc_table()[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32_of(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> encode_png(const Image& image) {
    if (!is_well_formed(image)) return {};
    const size_t row_bytes = size_t(image.width) * image.channels;
    std::vector<uint8_t> raw;
    raw.reserve((row_bytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter: none
        const auto row = image.pixels.begin() + y * row_bytes;
        raw.insert(raw.end(), row, row + row_bytes);
    }
    std::vector<uint8_t> header;
    put_u32(header, static_cast<uint32_t>(image.width));
    put_u32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, static_cast<uint8_t>(image.channels == 4 ? 6 : 2), 0, 0, 0});

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", zlib_stored(raw));
    put_chunk(out, "IEND", {});
    return out;
}

bool write_png(const std::string& path, const Image& image) {
    if (!is_well_formed(image)) {
        log_error("png: cannot write " + path + ": the image is empty or its size does not match its pixels");
        return false;
    }
    const std::vector<uint8_t> bytes = encode_png(image);
    std::ofstream file(path, std::ios::binary);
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
        colours.insert((uint32_t(p[0] >> 3) << 10) | (uint32_t(p[1] >> 3) << 5) | uint32_t(p[2] >> 3));
    }
    stats.luminance_mean = sum / count;
    stats.luminance_stddev = std::sqrt(std::max(0.0, sum_squares / count - stats.luminance_mean * stats.luminance_mean));
    stats.distinct_colours = colours.size();
    return stats;
}
