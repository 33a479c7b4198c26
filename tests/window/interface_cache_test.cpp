// Widgets that stand unchanged are drawn from a kept picture: the frame looks as if every widget
// had been drawn in its turn, what is on top stays on top, and the picture is drawn again only when
// what it holds changes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine.h"
#include "platform/window/interface_cache.h"
#include "platform/window/window_app.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;
constexpr int kStill = InterfaceCache::kStillFrames;
constexpr int kWidth = 640, kHeight = 360;  // half the reference canvas: a reference pixel is half a pixel
const std::string kScene = "InterfaceCacheScene";

// On a plain grey sky (no camera): an opaque panel with a see-through one and words over it, and
// a changing bar under a still opaque box that covers its right half.
void build_scene(Engine& engine) {
    auto image = [&](const char* name, Vec2 centre, Vec2 size, Colour colour) -> UiImage& {
        UiImage& made = engine.create(name).add<UiImage>();
        made.sprite = "none";
        made.colour = colour;
        made.rect = {{0, 0}, centre, size};
        return made;
    };
    image("Panel", {300, 300}, {400, 300}, {0.1f, 0.2f, 0.4f, 1.0f});
    image("Glass", {300, 300}, {300, 200}, {0.9f, 0.6f, 0.2f, 0.5f});
    UiText& words = engine.create("Words").add<UiText>();
    words.text = "Level 1";
    words.font_px = 44;
    words.rect = {{0, 0}, {300, 300}, {300, 80}};
    image("Bar", {900, 300}, {300, 100}, {1, 0, 0, 1});
    image("Cover", {1000, 300}, {100, 200}, {0.2f, 0.9f, 0.3f, 1.0f});
}

std::unique_ptr<WindowedGame> open_game(std::function<void(Engine&)> before_frame = {}) {
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.first_scene = kScene;
    options.quality = QualityChoice::low;
    options.on_engine_ready = [](Engine& engine) { engine.add_scene(kScene, 91, build_scene); };
    options.before_frame = std::move(before_frame);
    return WindowedGame::open(options, WindowedGame::Mode::off_screen);
}

const uint8_t* pixel(const Image& image, int x, int y) { return &image.pixels[(size_t(y) * image.width + x) * 3]; }

int largest_difference(const Image& a, const Image& b) {
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) largest = std::max(largest, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return largest;
}

TEST(InterfaceCache, KeptWidgetsLookAsIfDrawnOneByOne) {
    auto game = open_game();
    if (!game) GTEST_SKIP() << "no display";
    game->frame(kFrame_s);
    game->finish_drawing();
    const Image drawn_live = game->capture();
    EXPECT_EQ(game->interface_picture_redraws(), 0) << "nothing stood still long enough yet";
    for (int i = 0; i < kStill + 30; ++i) game->frame(kFrame_s);
    game->finish_drawing();
    EXPECT_EQ(game->interface_picture_redraws(), 1);
    const Image from_picture = game->capture();
    ASSERT_EQ(from_picture.pixels.size(), drawn_live.pixels.size());
    EXPECT_LE(largest_difference(drawn_live, from_picture), 2) << "rounding at most";
    for (int i = 0; i < 120; ++i) game->frame(kFrame_s);
    EXPECT_EQ(game->interface_picture_redraws(), 1) << "nothing changed, so the picture is kept";
}

// The bar turns from red to blue and back every few frames, so it is drawn live each frame, while
// the box over it stands still: the box must still cover the bar, and the bar show its colour now.
TEST(InterfaceCache, AStillWidgetOverAChangingOneStaysOnTop) {
    int frame = 0;
    auto game = open_game([&frame](Engine& engine) {
        UiImage* bar = engine.find_by_name("Bar")->get<UiImage>();
        bar->colour = (frame++ / 5) % 2 ? Colour(0, 0, 1, 1) : Colour(1, 0, 0, 1);
    });
    if (!game) GTEST_SKIP() << "no display";
    for (int i = 0; i < kStill + 36; ++i) game->frame(kFrame_s);  // the last frame's bar is blue
    game->finish_drawing();
    const Image image = game->capture();
    const uint8_t* bar = pixel(image, 400, 150);    // the bar's left part (reference x 800)
    const uint8_t* cover = pixel(image, 500, 150);  // under the box (reference x 1000)
    EXPECT_LT(bar[0], 30);
    EXPECT_GT(bar[2], 220) << "the changing bar is drawn as it is now";
    EXPECT_LT(cover[0], 80);
    EXPECT_GT(cover[1], 200) << "the box stays over the bar";
    EXPECT_LT(cover[2], 100);
    EXPECT_EQ(game->interface_picture_redraws(), 1) << "the still widgets under the bar kept once";
}

// A widget that changes once (a new text) leaves the picture while it is new and comes back when it
// has stood still again: the picture is drawn again twice, and shows the new text as a game that
// had it from the start draws it live.
TEST(InterfaceCache, AChangedWidgetIsDrawnAnewAndKeptAgain) {
    int frame = 0;
    auto game = open_game([&frame](Engine& engine) {
        if (++frame == kStill + 20) engine.find_by_name("Words")->get<UiText>()->text = "Level 2";
    });
    if (!game) GTEST_SKIP() << "no display";
    for (int i = 0; i < kStill + 10; ++i) game->frame(kFrame_s);
    EXPECT_EQ(game->interface_picture_redraws(), 1);
    for (int i = 0; i < kStill + 20; ++i) game->frame(kFrame_s);
    game->finish_drawing();
    const Image kept = game->capture();
    for (int i = 0; i < 60; ++i) game->frame(kFrame_s);
    EXPECT_EQ(game->interface_picture_redraws(), 3);
    game.reset();  // one window at a time

    auto fresh = open_game([](Engine& engine) { engine.find_by_name("Words")->get<UiText>()->text = "Level 2"; });
    fresh->frame(kFrame_s);
    fresh->finish_drawing();
    EXPECT_EQ(fresh->interface_picture_redraws(), 0);
    EXPECT_LE(largest_difference(kept, fresh->capture()), 2);
}
}  // namespace
