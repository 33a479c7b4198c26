// The rendering quality: how it is chosen, and that both settings draw the same picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/window/render_quality.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "tests/window/demo_scene_fixture.h"

namespace {
TEST(RenderQuality, ParsesTheThreeNamesOnly) {
    EXPECT_EQ(parse_quality("low"), QualityChoice::low);
    EXPECT_EQ(parse_quality("high"), QualityChoice::high);
    EXPECT_EQ(parse_quality("auto"), QualityChoice::automatic);
    for (const char* bad : {"", "Low", "medium", "low "}) EXPECT_EQ(parse_quality(bad), std::nullopt) << bad;
}

TEST(RenderQuality, AutoIsLowOnlyOnASoftwareRenderer) {
    const struct {
        const char* renderer;
        RenderQuality expected;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::low},
        {"softpipe", RenderQuality::low},
        {"Software Rasterizer (swrast)", RenderQuality::low},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQuality::high},
        {"", RenderQuality::high},
    };
    for (const auto& c : cases) EXPECT_EQ(resolve_quality(QualityChoice::automatic, c.renderer), c.expected) << c.renderer;
    EXPECT_EQ(resolve_quality(QualityChoice::high, "llvmpipe"), RenderQuality::high);
    EXPECT_EQ(resolve_quality(QualityChoice::low, "Mesa Intel(R) UHD Graphics"), RenderQuality::low);
}

TEST(RenderQuality, TheEnvironmentVariableCountsOnlyWithAKnownValue) {
    LogCapture log;
    unsetenv(kQualityEnvironmentVariable);
    EXPECT_EQ(quality_from_environment(), std::nullopt);
    setenv(kQualityEnvironmentVariable, "high", 1);
    EXPECT_EQ(quality_from_environment(), QualityChoice::high);
    EXPECT_TRUE(log.errors.empty());
    setenv(kQualityEnvironmentVariable, "ultra", 1);
    EXPECT_EQ(quality_from_environment(), std::nullopt);
    EXPECT_EQ(log.errors.size(), 1u);
    unsetenv(kQualityEnvironmentVariable);
}

std::unique_ptr<WindowedGame> open_demo(RenderQuality quality) {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.first_scene = kWindowDemoScene;
    options.on_engine_ready = add_window_demo_scene;
    options.quality = quality == RenderQuality::low ? QualityChoice::low : QualityChoice::high;
    return WindowedGame::open(options, WindowedGame::Mode::off_screen);
}

// Share of pixels whose colour differs by more than `tolerance` in some channel.
double share_differing(const Image& a, const Image& b, int tolerance) {
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tolerance) {
                ++differing;
                break;
            }
    return double(differing) / double(a.pixels.size() / 3);
}

// One window at a time: each owns the process's SDL video and GL context while it lives.
// Renders three frames of the demo scene, calling `change` before frame `change_at`.
std::optional<Image> render_demo(RenderQuality quality, const std::function<void(WindowedGame&)>& change = {},
                                 int change_at = 0) {
    auto game = open_demo(quality);
    if (!game) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (change && i == change_at) change(*game);
        game->frame(1.0f / 60.0f);
    }
    return game->capture();
}

// Low quality loses smooth edges and some shadow detail, nothing else.
TEST(RenderQuality, BothQualitiesDrawTheSamePictureApartFromEdges) {
    const auto low = render_demo(RenderQuality::low);
    if (!low) GTEST_SKIP() << "no display";
    const auto high = render_demo(RenderQuality::high);
    ASSERT_TRUE(high);
    ASSERT_EQ(low->pixels.size(), high->pixels.size());
    EXPECT_LT(share_differing(*low, *high, 40), 0.05);
    EXPECT_GT(image_stats(*low).luminance_stddev, 25.0);
}

// The shadow map is kept between frames that look the same; a caster that moved must still move
// its shadow, even when the camera stands still.
TEST(RenderQuality, AMovedCasterRedrawsTheShadowMap) {
    auto shift_bus = [](WindowedGame& game) { game.engine().find_by_name("Bus")->set_local_position({1.0f, 0.0f, 8.0f}); };
    const auto still = render_demo(RenderQuality::low);
    if (!still) GTEST_SKIP() << "no display";
    const auto moved = render_demo(RenderQuality::low, shift_bus, 2);
    const auto placed = render_demo(RenderQuality::low, shift_bus, 0);
    ASSERT_TRUE(moved && placed);
    EXPECT_GT(share_differing(*still, *moved, 10), 0.01) << "the bus did not move on screen";
    // The bus's lamp glow eases in over frames, so a few pixels may differ; a stale shadow of the
    // bus would cover many.
    EXPECT_LT(share_differing(*moved, *placed, 0), 0.002);
}
}  // namespace
