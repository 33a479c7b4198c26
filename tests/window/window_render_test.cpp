// Draws real frames off screen and reads the pixels back. Needs a display (Xvfb will do); without
// one these tests are skipped.
#include <gtest/gtest.h>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/ui_layout.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "tests/window/demo_scene_fixture.h"

namespace {
std::unique_ptr<WindowedGame> open_scene(const std::string& name, std::function<void(Engine&)> build, int width = 640,
                                         int height = 360) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.first_scene = name;
    options.on_engine_ready = [name, build](Engine& engine) { engine.add_scene(name, 91, build); };
    return WindowedGame::open(options, WindowedGame::Mode::off_screen);
}

const uint8_t* pixel(const Image& image, int x, int y) {
    return &image.pixels[(size_t(y) * image.width + x) * image.channels];
}

TEST(WindowRender, ASceneWithoutACameraIsAnEvenSky) {
    auto game = open_scene("Empty", [](Engine&) {});
    if (!game) GTEST_SKIP() << "no display";
    game->frame(1.0f / 60.0f);
    const ImageStats stats = image_stats(game->capture());
    EXPECT_LT(stats.luminance_stddev, 0.5);
    EXPECT_GT(stats.luminance_mean, 150.0) << "a light sky, not black";
}

// Drawing and pressing share one layout: the pixels of a button's face are where a press finds it.
TEST(WindowRender, AButtonIsDrawnWhereItIsPressed) {
    for (Vec2 size : {Vec2(640, 360), Vec2(800, 600)}) {
        auto game = open_scene("OneButton", [](Engine& engine) {
            UiButton& button = engine.create("Go").add<UiButton>();
            button.colour = {0.0f, 0.0f, 1.0f, 1.0f};
            button.rect = {{1.0f, 1.0f}, {-200.0f, -150.0f}, {300.0f, 200.0f}};
        }, int(size.x), int(size.y));
        if (!game) GTEST_SKIP() << "no display";
        game->frame(1.0f / 60.0f);
        const Image image = game->capture();
        const ScreenRect rect = UiLayout::for_window(size).place({{1.0f, 1.0f}, {-200.0f, -150.0f}, {300.0f, 200.0f}});
        const Vec2 inside = {rect.min.x + rect.size().x * 0.2f, rect.min.y + rect.size().y * 0.7f};
        const uint8_t* face = pixel(image, int(inside.x), int(inside.y));
        EXPECT_GT(face[2], 200) << "blue face at " << size.x;
        EXPECT_LT(face[0], 40);
        const uint8_t* beside = pixel(image, int(rect.min.x) - 6, int(inside.y));
        EXPECT_GT(beside[0], 150) << "sky just left of the button";
        UiButton* hit = button_at(game->engine(), UiLayout::for_window(size), inside);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->object().name(), "Go");
    }
}

TEST(WindowRender, TheDemoSceneRendersAVariedPicture) {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.first_scene = kWindowDemoScene;
    options.on_engine_ready = add_window_demo_scene;
    auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
    if (!game) GTEST_SKIP() << "no display";
    LogCapture log;
    for (int i = 0; i < 3; ++i) game->frame(1.0f / 60.0f);
    const ImageStats stats = image_stats(game->capture());
    EXPECT_GT(stats.luminance_stddev, 25.0);
    EXPECT_GT(stats.distinct_colours, 300u);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}
}  // namespace
