// Keys as the window receives them, through SDL's event queue into the real main menu: Tab and
// Enter work the buttons, F8 switches the rendering quality, F9 and only F9 toggles the autopilot. Needs a display (Xvfb will do);
// without one these tests are skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include "frontend/main_menu_script_new.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/window/button_focus.h"
#include "platform/window/input.h"
#include "platform/window/window_app.h"
#include "tests/window/menu_window_fixture.h"

namespace {
class InputKeys : public ::testing::Test {
protected:
    void SetUp() override {
        game = open_menu_window();
        if (!game) GTEST_SKIP() << "no display";
        game->frame(1.0f / 60.0f);
    }
    void key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        push_key(code, mod);
        game->frame(1.0f / 60.0f);
    }
    std::string focused() const {
        const SceneObject* object = game->focus().focused_button().object();
        return object ? object->name() : "";
    }
    bool is_shown(const char* name) const { return game->engine().find_by_name_quiet(name) != nullptr; }

    std::unique_ptr<WindowedGame> game;
};

TEST_F(InputKeys, TabMovesTheFocusAndEnterPressesTheButton) {
    key(SDL_SCANCODE_TAB);
    EXPECT_TRUE(game->focus().is_ring_shown());
    EXPECT_EQ(focused(), "Play");
    key(SDL_SCANCODE_TAB);
    EXPECT_EQ(focused(), "Rate Us");
    key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), "Play");
    key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(is_shown("Level Selection")) << "Enter pressed Play";
}

TEST_F(InputKeys, ArrowKeysMoveTheFocusInTheMenuAndKeypadEnterPresses) {
    key(SDL_SCANCODE_DOWN);  // shows the ring on Play
    key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(focused(), "More Apps");
    key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(focused(), "Sound");
    key(SDL_SCANCODE_KP_ENTER);
    EXPECT_TRUE(is_shown("Sound Dialog"));
}

// F8 switches the rendering quality while playing: new buffers, a new shadow map, the same menu.
TEST_F(InputKeys, F8SwitchesTheQualityAndTheMenuStillDraws) {
    const RenderQuality first = game->quality();
    for (int press = 1; press <= 2; ++press) {
        key(SDL_SCANCODE_F8);
        EXPECT_EQ(game->quality() == first, press == 2);
        EXPECT_GT(image_stats(game->capture()).luminance_stddev, 10.0) << "press " << press;
    }
}

TEST_F(InputKeys, OnlyF9TogglesTheAutopilot) {
    key(SDL_SCANCODE_TAB);
    EXPECT_FALSE(game->engine().services().autopilot_on);
    game->engine().services().level_running = true;  // a running level
    key(SDL_SCANCODE_F9);
    EXPECT_TRUE(game->engine().services().autopilot_on);
    key(SDL_SCANCODE_F9);
    EXPECT_FALSE(game->engine().services().autopilot_on);
}
}  // namespace

namespace {
// A tap nudges the steering; a held key builds up to full lock in 0.4 s; let go, the wheel is back
// in the middle well before it took to build up, so the bus stops turning soon after; the other
// key first brings the wheel back through the middle at that quick rate.
TEST(KeySteering, BuildsUpWhileHeldAndSettlesBackQuicker) {
    constexpr float kFrame_s = 1.0f / 60.0f;
    float steer = 0.0f;
    for (int frame = 0; frame < 6; ++frame) steer = ramp_key_steer(steer, 1.0f, kFrame_s);
    EXPECT_NEAR(steer, 0.25f, 1e-4f) << "a tenth of a second";
    for (int frame = 0; frame < 30; ++frame) steer = ramp_key_steer(steer, 1.0f, kFrame_s);
    EXPECT_FLOAT_EQ(steer, 1.0f) << "full lock, and no further";
    for (int frame = 0; frame < 6; ++frame) steer = ramp_key_steer(steer, -1.0f, kFrame_s);
    EXPECT_NEAR(steer, 0.4f, 1e-4f) << "the other key returns through the middle first, quickly";
    for (int frame = 0; frame < 3; ++frame) steer = ramp_key_steer(steer, 0.0f, kFrame_s);
    EXPECT_GT(steer, 0.0f);
    steer = ramp_key_steer(steer, 0.0f, kFrame_s);
    EXPECT_NEAR(steer, 0.0f, 1e-6f) << "let go: back in the middle, not past it";
    EXPECT_EQ(ramp_key_steer(steer, 0.0f, kFrame_s), 0.0f);
    EXPECT_NEAR(ramp_key_steer(0.1f, -1.0f, 0.1f), -(0.1f - 0.1f / 6.0f) * 2.5f, 1e-5f)
        << "a long frame comes back through the middle and builds on the other side";
    EXPECT_FLOAT_EQ(ramp_key_steer(0.5f, 1.0f, 0.0f), 0.5f) << "a paused frame changes nothing";
}
}  // namespace
