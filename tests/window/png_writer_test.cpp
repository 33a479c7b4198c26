// Screenshot files: read back by a PNG decoder, pixel for pixel.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <fstream>
#include <iterator>

#include "platform/window/png_writer.h"
#include "tests/support/test_support.h"

namespace {
// Checks the PNG writer by decoding its output with stb_image and comparing bytes, then checks
// what it does to the files on disk. Tests build images with the pattern helper, whose bytes vary
// with column, row and channel so that a shift or swap shows up, pass them through encode_png or
// write_png, and read them back through decode. The later tests work in a temporary folder and
// look at its contents after failed, refused and repeated writes.
Image pattern(int width, int height, int channels) {
    Image image{width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) image.pixels.push_back(uint8_t((x * 7 + y * 13 + c * 50) & 0xFF));
    return image;
}

// The last argument of 0 keeps the file's own channel count, so a picture saved with the wrong
// number of channels is not quietly converted. Data that cannot be decoded leaves the pixels
// empty.
Image decode(const std::vector<uint8_t>& png) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 0);
    Image image{width, height, channels, {}};
    if (pixels) image.pixels.assign(pixels, pixels + size_t(width) * height * channels);
    stbi_image_free(pixels);
    return image;
}

TEST(PngWriter, PixelsReadBackExactly) {
    for (int channels : {3, 4}) {
        // Unequal sides expose swapped dimensions. With 3 channels a row is 903 bytes, not a
        // multiple of 4, so padded rows would show. The raw data passes 65,535 bytes, the most one
        // stored deflate block can hold.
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

    // One byte short: 575 bytes where 16 x 9 x 4 needs 576.
    Image short_of_pixels = image;
    short_of_pixels.pixels.pop_back();
    Image two_channels = image;
    two_channels.channels = 2;
    // Capturing starts after the successful write, so the three errors counted below come from the
    // three refusals.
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
    // Six bytes are two pixels, so every other pixel turns white: 32 of 64. Half at 120 and half
    // at 255 lie 67.5 either side of their mean, which is the deviation expected below.
    for (size_t i = 0; i < flat.pixels.size(); i += 6) flat.pixels[i] = flat.pixels[i + 1] = flat.pixels[i + 2] = 255;
    const ImageStats striped = image_stats(flat);
    EXPECT_EQ(striped.distinct_colours, 2u);
    EXPECT_NEAR(striped.luminance_stddev, 67.5, 0.01);
}
}  // namespace

namespace {

std::string bytes_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Counts the direct entries, folders included, without going into them.
size_t files_in(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A write that fails (the disk full, stood in for by a file size limit in a child process) leaves
// the old file as it was and no temporary file behind; a FIFO or a folder is never written into.
TEST(PngWriter, AFailedWriteLeavesWhatWasThereAndOnlyARegularFileIsReplaced) {
    TempDir dir;
    const Image image = pattern(64, 64, 4);
    const std::string target = dir.file("map.png");
    std::ofstream(target) << "the old map";
    // The size limit and the ignored signal apply to a whole process, so they are set in a child
    // and the test runner keeps its own.
    const pid_t child = fork();
    if (child == 0) {
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write call return an error that write_png can handle.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit tight{100, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &tight);
        LogCapture quiet;
        // _exit skips destructors and exit handlers, so the child does not clean up the folder the
        // parent still uses. The code is 0 when the write failed, as wanted.
        _exit(write_png(target, image) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed";
    EXPECT_EQ(bytes_of(target), "the old map");
    EXPECT_EQ(files_in(dir.path()), 1u) << "no temporary file left";

    // Opening a FIFO for writing normally blocks until a reader appears, so a writer that did not
    // check the file type first would hang here.
    mkfifo(dir.file("fifo.png").c_str(), 0600);
    std::filesystem::create_directory(dir.file("folder.png"));
    LogCapture log;
    EXPECT_FALSE(write_png(dir.file("fifo.png"), image));
    EXPECT_FALSE(write_png(dir.file("folder.png"), image));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.png")));
    // The same target without the limit is replaced, which shows that the earlier failure came
    // from the limit.
    EXPECT_TRUE(write_png(target, image));
    const std::string written = bytes_of(target);
    EXPECT_TRUE(decode(std::vector<uint8_t>(written.begin(), written.end())).pixels == image.pixels);
}

TEST(PngWriter, NumberedPicturesNeverReplaceAnEarlierOne) {
    TempDir dir;
    const Image image = pattern(8, 8, 3);
    EXPECT_EQ(write_new_png(dir.path(), "shot-", image), dir.file("shot-0001.png"));
    EXPECT_EQ(write_new_png(dir.path(), "shot-", image), dir.file("shot-0002.png"));
    std::ofstream(dir.file("shot-0003.png")) << "kept";
    // Fills the numbers up to 9999, so the next one needs a fifth digit. The four digits in the
    // name are a minimum width, not a limit.
    for (int n = 4; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "shot-%04d.png", n);
        std::ofstream(dir.file(name)) << "kept";
    }
    EXPECT_EQ(write_new_png(dir.path(), "shot-", image), dir.file("shot-10000.png"));
    EXPECT_EQ(bytes_of(dir.file("shot-9999.png")), "kept");
    EXPECT_EQ(bytes_of(dir.file("shot-0003.png")), "kept");
}

}  // namespace
