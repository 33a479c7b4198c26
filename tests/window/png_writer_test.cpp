// Screenshot files: read back by a PNG decoder, pixel for pixel.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <fstream>
#include <iterator>

#include "platform/window/png_writer.h"
#include "tests/support/test_support.h"

namespace {
// Builds rows from the top with channels interleaved, each byte depending on column, row and
// channel, so a swapped or shifted one shows up in the comparison. Pixel (2, 1) in channel 2 gets
// 14 + 13 + 100 = 127; larger sums wrap at 256.
Image pattern(int width, int height, int channels) {
    Image image{width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) image.pixels.push_back(uint8_t((x * 7 + y * 13 + c * 50) & 0xFF));
    return image;
}

Image decode(const std::vector<uint8_t>& png) {
    int width = 0, height = 0, channels = 0;
    // The final 0 asks for the channel count stored in the file, so the tests can check that it
    // survived.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 0);
    Image image{width, height, channels, {}};
    // A failed decode leaves the pixels empty, which then fails the caller's comparison. The cast
    // comes first so that the product is computed in size_t.
    if (pixels) image.pixels.assign(pixels, pixels + size_t(width) * height * channels);
    stbi_image_free(pixels);
    return image;
}

TEST(PngWriter, PixelsReadBackExactly) {
    for (int channels : {3, 4}) {
        // With three channels a row is 903 bytes, not a multiple of four, so any row padding would
        // show, and unequal sides reveal swapped dimensions.
        const Image image = pattern(301, 97, channels);
        const Image back = decode(encode_png(image));
        EXPECT_EQ(back.width, 301);
        EXPECT_EQ(back.height, 97);
        EXPECT_EQ(back.channels, channels);
        EXPECT_TRUE(back.pixels == image.pixels) << channels << " channels";
    }
}

TEST(PngWriter, WritesTheFileAndRefusesAMalformedImageWithOneLineEach) {
    TempDir dir;
    const Image image = pattern(16, 9, 4);
    ASSERT_TRUE(write_png(dir.file("ok.png"), image));
    std::ifstream file(dir.file("ok.png"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(decode(bytes).pixels == image.pixels);

    Image short_of_pixels = image;
    short_of_pixels.pixels.pop_back();
    Image two_channels = image;
    two_channels.channels = 2;
    // Capturing starts after the good write, so the count below covers the three refusals alone.
    LogCapture log;
    EXPECT_FALSE(write_png(dir.file("short.png"), short_of_pixels));
    EXPECT_FALSE(write_png(dir.file("two.png"), two_channels));
    EXPECT_FALSE(write_png(dir.path() + "/no/such/dir/x.png", image));
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_TRUE(encode_png(Image{}).empty());
}

TEST(PngWriter, StatsTellABlankImageFromAPicture) {
    Image flat{8, 8, 3, std::vector<uint8_t>(8 * 8 * 3, 120)};
    const ImageStats blank = image_stats(flat);
    EXPECT_EQ(blank.distinct_colours, 1u);
    EXPECT_NEAR(blank.luminance_stddev, 0.0, 1e-9);
    // Six bytes are two pixels, so every second pixel turns white: 32 of the 64.
    for (size_t i = 0; i < flat.pixels.size(); i += 6) flat.pixels[i] = flat.pixels[i + 1] = flat.pixels[i + 2] = 255;
    const ImageStats striped = image_stats(flat);
    EXPECT_EQ(striped.distinct_colours, 2u);
    // Half the pixels are 120 and half 255, so the mean is 187.5 and each lies 67.5 away from it.
    EXPECT_NEAR(striped.luminance_stddev, 67.5, 0.01);
}
}  // namespace
