// Draws real frames off screen and reads the pixels back. Needs a display (Xvfb will do); without
// one these tests are skipped.
#include <gtest/gtest.h>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/button_focus.h"
#include "platform/window/ui_layout.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "tests/window/demo_scene_fixture.h"

namespace {
// Callers take a null result to mean that there is no display. The default 640x360 is half the
// 1280x720 reference screen, so a 200x30 widget is drawn 100x15 pixels.
std::unique_ptr<WindowedGame> open_scene(const std::string& name, std::function<void(Engine&)> build, int width = 640,
                                         int height = 360) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.first_scene = name;
    options.on_engine_ready = [name, build](Engine& engine) { engine.add_scene(name, 91, build); };
    return WindowedGame::open(options, WindowedGame::Mode::off_screen);
}

// Rows follow one another and each pixel's channels sit together: (320, 180) in a 640-wide image
// starts at byte (180 * 640 + 320) * channels, which is 115520 * channels. The point must lie
// inside the image, and the pointer is valid only while `image` lives.
const uint8_t* pixel(const Image& image, int x, int y) {
    return &image.pixels[(size_t(y) * image.width + x) * image.channels];
}

// Sky fails this test on its blue, which is far above 60, so a false result can mean background as
// well as another widget colour.
bool is_red(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

// Something for a button to press, so the button counts as one that does something.
class RingTestTarget final : public Behaviour {
public:
    static constexpr const char* kKindName = "RingTestTarget";
    static void describe(Kind<RingTestTarget>& kind) { kind.op("Go", &RingTestTarget::Go); }
    void Go() {}
};
BUSDRIVE_REGISTER_BEHAVIOUR(RingTestTarget);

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
    // 640x360 scales by 0.5 both ways. 800x600 is 4:3 and scales by its width, 800 / 1280 = 0.625,
    // so the bottom right anchor is also checked on a taller canvas.
    for (Vec2 size : {Vec2(640, 360), Vec2(800, 600)}) {
        auto game = open_scene("OneButton", [](Engine& engine) {
            UiButton& button = engine.create("Go").add<UiButton>();
            button.colour = {0.0f, 0.0f, 1.0f, 1.0f};
            button.rect = {{1.0f, 1.0f}, {-200.0f, -150.0f}, {300.0f, 200.0f}};
        }, int(size.x), int(size.y));
        if (!game) GTEST_SKIP() << "no display";
        game->frame(1.0f / 60.0f);
        const Image image = game->capture();
        // At 640x360 this gives x 465 to 615 and y 235 to 335, so the face is read at (495, 305)
        // and the sky at x 459.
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

// A bar 200x30 at the centre of a 640x360 window (half scale): turned by its object's roll about
// its centre, clockwise for a negative roll as the speed gauge's needle turns.
TEST(WindowRender, AnImageTurnsWithItsObjectsRollAboutItsCentre) {
    // The bar covers 100x15 pixels round (320, 180). The diagonal samples lie 28 pixels across and
    // 28 down or up, about 40 from the centre, so a bar turned by 45 degrees reaches them with its
    // half length of 50. Level or upright, their 28 pixels exceed its half thickness of 7.5.
    const struct {
        float roll_deg;
        bool down_right, up_right;
    } cases[] = {{0.0f, false, false}, {-45.0f, true, false}, {45.0f, false, true}, {-90.0f, false, false}};
    for (const auto& c : cases) {
        auto game = open_scene("Bar", [&](Engine& engine) {
            SceneObject& bar = engine.create("Bar");
            bar.set_local_euler_deg({0.0f, 0.0f, c.roll_deg});
            UiImage& image = bar.add<UiImage>();
            image.colour = {1.0f, 0.0f, 0.0f, 1.0f};
            image.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 30.0f}};
        });
        if (!game) GTEST_SKIP() << "no display";
        game->frame(1.0f / 60.0f);
        const Image image = game->capture();
        EXPECT_TRUE(is_red(pixel(image, 320, 180))) << "the centre stays put at " << c.roll_deg;
        EXPECT_EQ(is_red(pixel(image, 348, 208)), c.down_right) << c.roll_deg;
        EXPECT_EQ(is_red(pixel(image, 348, 152)), c.up_right) << c.roll_deg;
        // The point is 40 pixels below the centre, within the half length of an upright bar. At 45
        // degrees it lies about 28 pixels from the bar's axis and misses.
        EXPECT_EQ(is_red(pixel(image, 320, 220)), c.roll_deg == -90.0f) << "upright only at a quarter turn";
    }
}

// A spinning button is drawn turned by its roll, like an image.
TEST(WindowRender, AButtonTurnsWithItsObjectsRoll) {
    for (const float roll_deg : {0.0f, 45.0f}) {
        auto game = open_scene("Spinner", [&](Engine& engine) {
            SceneObject& holder = engine.create("Spinner");
            holder.set_local_euler_deg({0.0f, 0.0f, roll_deg});
            UiButton& button = holder.add<UiButton>();
            button.colour = {1.0f, 0.0f, 0.0f, 1.0f};
            button.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 30.0f}};
        });
        if (!game) GTEST_SKIP() << "no display";
        game->frame(1.0f / 60.0f);
        const Image image = game->capture();
        // The button is 120x15 pixels here. (346, 154) is 26 right and 26 up, about 37 along the
        // diagonal and inside the half length of 60, so only the 45 degree roll covers it. (355,
        // 180) is 35 to the right, which only the level button reaches.
        EXPECT_EQ(is_red(pixel(image, 346, 154)), roll_deg == 45.0f) << "up and right of the centre at " << roll_deg;
        EXPECT_EQ(is_red(pixel(image, 355, 180)), roll_deg == 0.0f) << "right of the centre at " << roll_deg;
    }
}

TEST(WindowRender, TheFocusRingShowsJustOutsideTheFocusedButton) {
    const UiRect rect{{0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 120.0f}};
    auto game = open_scene("Ring", [&](Engine& engine) {
        auto& target = engine.create("Target").add<RingTestTarget>();
        UiButton& button = engine.create("Go").add<UiButton>();
        button.rect = rect;
        button.on_press.push_back(bind_operation(target, "Go"));
    });
    if (!game) GTEST_SKIP() << "no display";
    const UiLayout layout = UiLayout::for_window({640, 360});
    const ScreenRect placed = layout.place(rect);
    // The button spans x 245 to 395 and y 150 to 210, so the sample is (241, 180).
    const int x = int(placed.min.x) - 4, y = int(placed.centre().y);  // on the ring's line, left of the button
    game->frame(1.0f / 60.0f);
    // The captured image lives until this whole comparison is done, so one byte can be read
    // straight from it.
    EXPECT_GT(pixel(game->capture(), x, y)[2], 150) << "no ring before a focus key: sky";
    game->focus().move(FocusMove::next, layout);
    game->frame(1.0f / 60.0f);
    const Image shot = game->capture();  // held: the pixel points into it
    const uint8_t* ring = pixel(shot, x, y);
    EXPECT_TRUE(ring[0] > 200 && ring[1] > 190 && ring[2] < 120)
        << "bright yellow, got " << int(ring[0]) << "," << int(ring[1]) << "," << int(ring[2]);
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
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}
}  // namespace
