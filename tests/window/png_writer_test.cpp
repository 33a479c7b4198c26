// The screenshot encoder: files any PNG reader takes, read back here chunk by chunk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/window/png_writer.h"
#include "tests/support/test_support.h"

namespace {
uint32_t read_u32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG into chunks, checking the signature and every chunk's CRC on the way.
std::vector<Chunk> read_chunks(const std::vector<uint8_t>& png) {
    const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = read_u32(png, at);
        Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                    std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)};
        EXPECT_EQ(read_u32(png, at + 8 + length), crc32_of(png.data() + at + 4, length + 4)) << chunk.type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

// Undoes a zlib stream made only of stored blocks, checking its Adler-32.
std::vector<uint8_t> inflate_stored(const std::vector<uint8_t>& z) {
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check bits";
    std::vector<uint8_t> raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        last = z[at] & 1;
        EXPECT_EQ((z[at] >> 1) & 3, 0) << "a stored block";
        const uint16_t length = uint16_t(z[at + 1] | z[at + 2] << 8);
        const uint16_t inverse = uint16_t(z[at + 3] | z[at + 4] << 8);
        EXPECT_EQ(uint16_t(~length), inverse);
        raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + length);
        at += 5 + length;
    }
    EXPECT_EQ(read_u32(z, at), adler32_of(raw.data(), raw.size()));
    return raw;
}

Image pattern(int width, int height, int channels) {
    Image image{width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) image.pixels.push_back(uint8_t((x * 7 + y * 13 + c * 50) & 0xFF));
    return image;
}

TEST(PngWriter, ChecksumsMatchTheirKnownValues) {
    const std::string digits = "123456789", word = "Wikipedia";
    EXPECT_EQ(crc32_of(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    EXPECT_EQ(adler32_of(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);
}

TEST(PngWriter, PixelsReadBackExactlyAcrossSeveralStoredBlocks) {
    for (int channels : {3, 4}) {
        const Image image = pattern(301, 97, channels);  // more than 64 KiB of rows
        const std::vector<Chunk> chunks = read_chunks(encode_png(image));
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(read_u32(chunks[0].data, 0), 301u);
        EXPECT_EQ(read_u32(chunks[0].data, 4), 97u);
        EXPECT_EQ(chunks[0].data[8], 8) << "bits per channel";
        EXPECT_EQ(chunks[0].data[9], channels == 4 ? 6 : 2) << "colour type";
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        const std::vector<uint8_t> raw = inflate_stored(chunks[1].data);
        const size_t row = 301 * channels;
        ASSERT_EQ(raw.size(), (row + 1) * 97);
        for (int y = 0; y < 97; ++y) {
            EXPECT_EQ(raw[y * (row + 1)], 0) << "filter byte of row " << y;
            ASSERT_TRUE(std::equal(image.pixels.begin() + y * row, image.pixels.begin() + (y + 1) * row,
                                   raw.begin() + y * (row + 1) + 1))
                << "row " << y;
        }
    }
}

TEST(PngWriter, WritesTheFileAndRefusesAMalformedImageWithOneLine) {
    TempDir dir;
    const Image image = pattern(16, 9, 4);
    ASSERT_TRUE(write_png(dir.file("ok.png"), image));
    std::ifstream file(dir.file("ok.png"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(bytes, encode_png(image));

    Image short_of_pixels = image;
    short_of_pixels.pixels.pop_back();
    LogCapture log;
    EXPECT_FALSE(write_png(dir.file("bad.png"), short_of_pixels));
    EXPECT_FALSE(write_png(dir.path() + "/no/such/dir/x.png", image));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(encode_png(Image{}).empty());
}

TEST(PngWriter, StatsTellABlankImageFromAPicture) {
    Image flat{8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 120)};
    const ImageStats blank = image_stats(flat);
    EXPECT_EQ(blank.distinct_colours, 1u);
    EXPECT_NEAR(blank.luminance_stddev, 0.0, 1e-9);
    for (size_t i = 0; i < flat.pixels.size(); i += 6) flat.pixels[i] = flat.pixels[i + 1] = flat.pixels[i + 2] = 255;
    const ImageStats striped = image_stats(flat);
    EXPECT_EQ(striped.distinct_colours, 2u);
    EXPECT_GT(striped.luminance_stddev, 60.0);
}
}  // namespace
