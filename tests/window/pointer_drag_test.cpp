// Dragging through the window's own pointer events, as a mouse or a finger would: the settings
// panel's sliders set their setting at once (and a button drawn over a slider still takes its
// press), and the on-screen steering wheel shows in place of the arrows when chosen, only with
// the driving controls, turns by going round its centre, steers the bus and springs back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "flow/pause_menu_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/steering_wheel.h"
#include "platform/vehicle_kit.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "tests/window/menu_window_fixture.h"

namespace {
// Drives an off-screen window with SDL mouse and touch events and checks the settings, widgets and
// bus that they move. Each test opens a scene through the fixture, finds a widget's place with
// on(), queues an event there and runs one frame so the window takes it up. Results are then read
// from the engine's settings, store and components. A drag is a press, some moves and a release,
// and the order matters because moves after the release must change nothing.
constexpr float kFrame_s = 1.0f / 60.0f;
constexpr SDL_FingerID kFinger = 3;

// Holds one window per test, since GoogleTest builds a new fixture object for each.
class PointerDragWindow : public ::testing::Test {
protected:
    // Opens a 640 x 360 window on the given scene, with the bus and the steering choice set
    // through the engine callback, and runs two frames before the test sends any input.
    void open(const char* scene, bool wheel) {
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.first_scene = scene;
        options.on_engine_ready = [wheel](Engine& engine) {
            engine.store().set_int(keys::kSelectedBus, 1);
            engine.services().settings.set(Setting::touch_wheel, wheel ? 1 : 0);
        };
        game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
        if (!game) GTEST_SKIP() << "no display";
        frames(2);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) game->frame(kFrame_s);
    }
    // Where a widget is drawn, in window pixels: its centre plus `at` half-sizes (±1 its edges).
    Vec2 on(const std::string& name, Vec2 at) {
        const UiElement* element = game->engine().find_by_name(name)->get<UiElement>();
        const ScreenRect rect = game->layout().place(element->rect);
        // For a widget centred at (100, 50) and 80 x 20 in size, {-0.9, 0} gives (64, 50).
        // Negative y is upward, and values beyond 1 lie outside the widget, which the drag tests
        // use on purpose.
        return rect.centre() + at * rect.size() * 0.5f;
    }
    void mouse(Uint32 type, Vec2 at_px) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, and motion and button events keep their position in different
        // members, so the type decides which one is filled. The cast drops fractions of a pixel.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = int(at_px.x);
            event.motion.y = int(at_px.y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = int(at_px.x);
            event.button.y = int(at_px.y);
        }
        SDL_PushEvent(&event);
        frames(1);
    }
    void finger(Uint32 type, Vec2 at_px) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = kFinger;
        // SDL gives touch positions as fractions of the window, not pixels: x = 320 in a 640 pixel
        // window becomes 0.5. The constant finger id ties the down, move and up events into one
        // touch.
        event.tfinger.x = at_px.x / game->layout().window.x;
        event.tfinger.y = at_px.y / game->layout().window.y;
        SDL_PushEvent(&event);
        frames(1);
    }
    bool is_shown(const std::string& name) {
        // The quiet lookup lets a missing object count as not shown.
        const SceneObject* object = game->engine().find_by_name_quiet(name);
        return object && object->is_shown();
    }
    PlayerSettings& settings() { return game->engine().services().settings; }

    std::unique_ptr<WindowedGame> game;
};

TEST_F(PointerDragWindow, ASliderDraggedByMouseOrFingerSetsItsSettingAtOnce) {
    open(scenes::kMainMenu1, false);
    press(game->engine(), "Settings");
    // -0.9 half-sizes from the centre is (1 - 0.9) / 2 = 5 % of the way along, so a volume of 0 to
    // 100 reads about 5.
    mouse(SDL_MOUSEBUTTONDOWN, on("Music Slider", {-0.9f, 0.0f}));
    EXPECT_NEAR(settings().get(Setting::music_volume), 5, 1) << "grabbed near its left end";
    mouse(SDL_MOUSEMOTION, on("Music Slider", {0.5f, 2.0f}));  // three quarters along, a little below
    EXPECT_NEAR(settings().get(Setting::music_volume), 75, 1);
    // The label is compared with the setting as it stands, not with 75, because the setting may be
    // one off after pixel rounding.
    EXPECT_EQ(game->engine().find_by_name("Music Value")->get<UiText>()->text, std::to_string(settings().get(Setting::music_volume)) + " %");
    mouse(SDL_MOUSEMOTION, on("Music Slider", {3.0f, 0.0f}));  // past the end
    EXPECT_EQ(settings().get(Setting::music_volume), 100);
    mouse(SDL_MOUSEBUTTONUP, on("Music Slider", {3.0f, 0.0f}));
    // The button is already up, so this move to the left end, worth 0 in a drag, must be ignored.
    mouse(SDL_MOUSEMOTION, on("Music Slider", {-1.0f, 0.0f}));
    EXPECT_EQ(settings().get(Setting::music_volume), 100) << "let go, it stays";
    // The fallback of -1 tells a value that was never stored from a stored one.
    EXPECT_EQ(game->engine().store().get_int("SettingsMusicVolume", -1), 100) << "kept";

    finger(SDL_FINGERDOWN, on("Steering Slider", {0.0f, 0.0f}));
    EXPECT_EQ(settings().get(Setting::steer_sensitivity), 100) << "the middle of 50 to 150 %";
    // -0.6 is 20 % of the way along, and 50 + 0.2 x 100 gives 70. The finger is above the slider
    // by now, but the drag it began still holds.
    finger(SDL_FINGERMOTION, on("Steering Slider", {-0.6f, -1.5f}));
    EXPECT_NEAR(settings().get(Setting::steer_sensitivity), 70, 1);
    finger(SDL_FINGERUP, on("Steering Slider", {-0.6f, 0.0f}));

    const int effects = settings().get(Setting::effects_volume);
    // Had the slider underneath taken this press, the setting would have jumped to the spot
    // pressed.
    mouse(SDL_MOUSEBUTTONDOWN, on("Effects Raise", {0.0f, 0.0f}));
    mouse(SDL_MOUSEBUTTONUP, on("Effects Raise", {0.0f, 0.0f}));
    EXPECT_EQ(settings().get(Setting::effects_volume), effects) << "at the top already: the button took the press";
    mouse(SDL_MOUSEBUTTONDOWN, on("Effects Lower", {0.0f, 0.0f}));
    mouse(SDL_MOUSEBUTTONUP, on("Effects Lower", {0.0f, 0.0f}));
    EXPECT_EQ(settings().get(Setting::effects_volume), effects - 10) << "the steps work beside the slider";
}

TEST_F(PointerDragWindow, TheChosenSteeringShowsOnlyWithTheDrivingControls) {
    open(scenes::kLevel1, true);
    EXPECT_FALSE(is_shown("SteeringWheel")) << "behind the objective";
    press(game->engine(), "OkButton");
    frames(1);
    EXPECT_TRUE(is_shown("SteeringWheel"));
    EXPECT_FALSE(is_shown("LeftButton"));
    EXPECT_FALSE(is_shown("RightButton"));
    // The setting is changed directly, and the frame that follows is what swaps the controls on
    // screen.
    settings().set(Setting::touch_wheel, 0);
    frames(1);
    EXPECT_FALSE(is_shown("SteeringWheel"));
    EXPECT_TRUE(is_shown("LeftButton") && is_shown("RightButton")) << "the arrows again";
    game->engine().find_first<PauseMenuScript>()->PauseButtonClicked();
    settings().set(Setting::touch_wheel, 1);  // as the pause menu's settings panel would
    frames(1);
    EXPECT_TRUE(is_shown("SteeringWheel")) << "the choice shows at once";
    EXPECT_FALSE(is_shown("LeftButton"));
}

TEST_F(PointerDragWindow, TheWheelTurnsRoundItsCentreSteersTheBusAndSpringsBack) {
    open(scenes::kLevel1, true);
    press(game->engine(), "OkButton");
    frames(1);
    const OnScreenWheel& wheel = *game->engine().find_by_name("SteeringWheel")->get<OnScreenWheel>();
    const VehicleController* bus = nullptr;
    // Picks out the driven vehicle among all those in the scene.
    for (VehicleController* vehicle : game->engine().find_all<VehicleController>())
        if (vehicle->is_driven()) bus = vehicle;
    ASSERT_NE(bus, nullptr);

    finger(SDL_FINGERDOWN, on("SteeringWheel", {0.0f, -0.9f}));  // the top of the rim
    EXPECT_FLOAT_EQ(wheel.turn_deg(), 0.0f) << "grabbing does not turn it";
    // Goes round by way of 45 degrees. Moves well under half a turn leave no doubt about which way
    // the wheel went.
    finger(SDL_FINGERMOTION, on("SteeringWheel", {0.6f, -0.6f}));
    finger(SDL_FINGERMOTION, on("SteeringWheel", {0.9f, 0.0f}));  // a quarter turn clockwise
    EXPECT_NEAR(wheel.turn_deg(), 90.0f, 1.0f);
    frames(30);
    EXPECT_GT(bus->steer_deg(), 1.0f) << "the bus steers right";
    finger(SDL_FINGERMOTION, on("SteeringWheel", {0.6f, 0.6f}));
    finger(SDL_FINGERMOTION, on("SteeringWheel", {-0.1f, 0.9f}));
    // The finger has now gone 270 degrees round, but the wheel stops at 135.
    finger(SDL_FINGERMOTION, on("SteeringWheel", {-0.9f, 0.0f}));  // on round past the lock
    EXPECT_FLOAT_EQ(wheel.steer(), 1.0f) << "full steering, as an arrow gives";
    finger(SDL_FINGERMOTION, on("SteeringWheel", {-0.6f, 0.6f}));  // back a little: it turns back at once
    // The finger went back from 270 to 225 degrees, and those 45 come straight off the lock,
    // leaving 90. If the travel past the lock were kept, the wheel would still stand at its stop.
    EXPECT_NEAR(wheel.turn_deg(), 135.0f - 45.0f, 1.0f);
    finger(SDL_FINGERUP, on("SteeringWheel", {-0.6f, 0.6f}));
    // Twelve frames of 1/60 s are 0.2 s, on top of the one frame run by the release itself.
    frames(12);
    EXPECT_FLOAT_EQ(wheel.turn_deg(), 0.0f) << "let go, it is back in the middle within a fifth of a second";
    EXPECT_FLOAT_EQ(wheel.object().local_euler_deg().z, 0.0f);
}
}  // namespace
