// Keys as the window receives them, through SDL's event queue into the real main menu: Tab and
// Enter work the buttons, F9 and only F9 toggles the autopilot. Needs a display (Xvfb will do);
// without one these tests are skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/game_keys.h"
#include "frontend/main_menu_script_new.h"
#include "platform/engine.h"
#include "platform/window/button_focus.h"
#include "platform/window/window_app.h"

namespace {
void push_key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

class InputKeys : public ::testing::Test {
protected:
    void SetUp() override {
        MainMenuScriptNew::isSoundOn = false;
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.first_scene = scenes::kMainMenu1;
        game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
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

TEST_F(InputKeys, OnlyF9TogglesTheAutopilot) {
    key(SDL_SCANCODE_TAB);
    EXPECT_FALSE(game->engine().services().autopilot_on);
    game->engine().services().driving_controls_up = true;  // a running level
    key(SDL_SCANCODE_F9);
    EXPECT_TRUE(game->engine().services().autopilot_on);
    key(SDL_SCANCODE_F9);
    EXPECT_FALSE(game->engine().services().autopilot_on);
}
}  // namespace
