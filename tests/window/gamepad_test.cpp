// A gamepad through the window's own input, made in software so the window library reports it as
// a real one: the settings panel binds the next button pressed or stick pushed (a taken, kept or
// unsuitable one refused, B giving up), the panel is worked by d-pad, A and B (B closing it and
// nothing else), a rebound button acts and its old one no longer does, and rebound sticks and
// buttons drive a real bus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "flow/pause_menu_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/window/button_focus.h"
#include "platform/window/input.h"
#include "platform/window/window_app.h"
#include "tests/support/test_support.h"
#include "tests/window/flat_ground_drive.h"
#include "tests/window/menu_window_fixture.h"
#include "tests/window/virtual_pad.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;

// Tests call open() or open_menu() first: until then both pointers are null, and every helper
// below goes through one of them. Time moves only through frames(), so a test decides exactly how
// many frames see an input.
class GamepadWindow : public ::testing::Test {
protected:
    void open(WindowOptions options) {
        game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
        if (!game) GTEST_SKIP() << "no display";
        pad = std::make_unique<VirtualPad>();
        if (!pad->is_attached()) GTEST_SKIP() << "no software gamepads: " << SDL_GetError();
        frames(2);  // the window hears of the pad and opens it
    }
    void open_menu() {
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.first_scene = scenes::kMainMenu1;
        open(options);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) game->frame(kFrame_s);
    }
    // The button is down for one whole frame and up for the next, so the window sees both the
    // press and the release. Without the second frame, two taps of the same button in a row would
    // look like one long hold. A tap therefore costs two frames, a thirtieth of a second.
    void tap(SDL_GameControllerButton button) {
        pad->set_button(button, true);
        frames(1);
        pad->set_button(button, false);
        frames(1);
    }
    // Ends with the axis at 0, which is the rest position of a stick but not of a trigger, whose
    // raw value at rest is -32768. Use it for sticks only.
    void push(SDL_GameControllerAxis axis, Sint16 value) {
        pad->set_axis(axis, value);
        frames(1);
        pad->set_axis(axis, 0);
        frames(1);
    }
    // False both for an object that is hidden and for one that does not exist, so a misspelt name
    // passes an EXPECT_FALSE unnoticed.
    bool is_shown(const std::string& name) {
        const SceneObject* object = game->engine().find_by_name_quiet(name);
        return object && object->is_shown();
    }
    // A reference to the engine's live settings, not a copy: a bind made through it changes the
    // bindings the running window uses.
    PadBindings& bindings() { return game->engine().services().settings.pad; }

    std::unique_ptr<WindowedGame> game;
    std::unique_ptr<VirtualPad> pad;  // after the window, so it goes first
};

TEST_F(GamepadWindow, ThePanelBindsTheNextButtonOrStickAndRefusesWhatItMust) {
    open_menu();
    Engine& engine = game->engine();
    press(engine, "Settings");
    press(engine, "Pad Camera");
    EXPECT_EQ(engine.find_by_name("Pad Camera")->get<UiButton>()->label, "Press a button");
    tap(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_EQ(bindings().input_for(Action::camera), SDL_CONTROLLER_BUTTON_LEFTSTICK);
    EXPECT_EQ(engine.find_by_name("Pad Camera")->get<UiButton>()->label, "Left stick press");

    // One input the panel must turn down. The input is kept as a function because it has to happen
    // after the row's button has put the panel into waiting.
    struct Refusal {
        const char* button;
        Action action;
        std::function<void()> input;
        const char* why;
    };
    // The first row relies on the binding made just above: the left stick press is taken only
    // because the camera has it by now.
    const Refusal refusals[] = {
        {"Pad Reset bus", Action::reset, [&] { tap(SDL_CONTROLLER_BUTTON_LEFTSTICK); }, "taken by the camera now"},
        {"Pad Pause", Action::pause, [&] { push(SDL_CONTROLLER_AXIS_RIGHTY, 30000); }, "a stick cannot be pressed once"},
        {"Pad Police light", Action::light, [&] { tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT); }, "the d-pad moves the focus"},
        {"Pad Autopilot demo", Action::autopilot, [&] { tap(SDL_CONTROLLER_BUTTON_B); }, "B gives up"},
    };
    // The binding is read before the panel's button is pressed and must be the same afterwards.
    // The wait must be over too, or the next row's input could be caught by this row's action. The
    // panel staying up matters most for B, which here ends the wait and must not also close the
    // panel.
    for (const Refusal& r : refusals) {
        const int before = bindings().input_for(r.action);
        press(engine, r.button);
        r.input();
        EXPECT_EQ(bindings().input_for(r.action), before) << r.why;
        EXPECT_FALSE(engine.services().settings.awaiting_pad) << r.why << ": one input per press of the button";
        EXPECT_TRUE(is_shown("Settings Panel")) << r.why;
    }

    press(engine, "Pad Steer left");
    EXPECT_EQ(engine.find_by_name("Pad Steer left")->get<UiButton>()->label, "Press or push") << "a stick steers";
    // 1500 of 32767 is under 5 percent of the stick's travel, so the panel goes on waiting; the
    // push to -30000 below is over 90 percent and is accepted. The sign counts as well: a negative
    // value binds the axis with false, its left half.
    pad->set_axis(SDL_CONTROLLER_AXIS_RIGHTX, 1500);  // a resting stick's drift is not a choice
    frames(1);
    EXPECT_TRUE(engine.services().settings.awaiting_pad);
    push(SDL_CONTROLLER_AXIS_RIGHTX, -30000);
    EXPECT_EQ(bindings().input_for(Action::steer_left), pad_input::axis(pad_input::kRightX, false));
    EXPECT_EQ(engine.find_by_name("Pad Steer left")->get<UiButton>()->label, "Right stick left");
}

TEST_F(GamepadWindow, TheDpadMovesTheFocusOverThePanelAPressesAndBBacksOut) {
    open_menu();
    Engine& engine = game->engine();
    press(engine, "Settings");
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the ring
    // Up and right alternate, so the focus climbs and drifts across the panel until it meets the
    // button. The limit of 40 taps turns an unreachable button into a failure at the assert below
    // instead of an endless loop.
    for (int i = 0; i < 40 && game->focus().focused_button().object()->name() != "Music Raise"; ++i)
        tap(i % 2 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(game->focus().focused_button().object()->name(), "Music Raise");
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(engine.services().settings.get(Setting::music_volume), 90);

    // Both dialogs are checked after the first B, because one press handled by the panel and again
    // by the menu would close the one and open the other in the same tap.
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(is_shown("Settings Panel")) << "B closes the panel";
    EXPECT_FALSE(is_shown("Exit Dialog")) << "and is not the menu's back key as well";
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(is_shown("Exit Dialog")) << "with the panel closed B is the back key";
}

TEST_F(GamepadWindow, AReboundButtonActsAndItsOldOneNoLongerDoes) {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.first_scene = scenes::kLevel1;
    options.on_engine_ready = [](Engine& engine) { engine.store().set_int(keys::kSelectedBus, 1); };
    open(options);
    Engine& engine = game->engine();
    press(engine, "OkButton");
    frames(2);
    // Bound directly, not through the panel, since only the effect of a binding is tested here. It
    // is an assert because the taps below prove nothing if the bind was refused.
    ASSERT_EQ(bindings().bind(Action::pause, SDL_CONTROLLER_BUTTON_RIGHTSTICK), BindResult::bound);
    // The old button goes first, while the level still runs: a Start that still paused would show
    // at once.
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(PauseMenuScript::isGamePaused) << "Start no longer pauses";
    tap(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    EXPECT_TRUE(PauseMenuScript::isGamePaused) << "pressing the right stick does";

    press(engine, "PauseSettingsButton");
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(is_shown("Settings Panel")) << "B closes the panel over the pause menu";
    EXPECT_TRUE(PauseMenuScript::isGamePaused) << "and leaves the level paused";
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(PauseMenuScript::isGamePaused) << "then B is the back key, which resumes";
}

// Each frame the pad's bound inputs, read through the window library, drive a real bus.
float speed_with_pad(VirtualPad& pad, const std::function<void(PadBindings&)>& rebind,
                     const std::function<void(VirtualPad&)>& hold) {
    // A new engine for each call gives default bindings and a bus at rest, so no case inherits
    // anything from the one before except the pad itself.
    Engine engine;
    rebind(engine.services().settings.pad);
    hold(pad);
    return speed_after_driving(engine, [&] {
        // No window is pumping events in this test, so the pad's state has to be refreshed by hand
        // each frame before it is read.
        SDL_GameControllerUpdate();
        const PadDrive drive = held_pad_drive(engine.services().settings.pad, pad.controller());
        return DriveInput{drive.throttle, drive.steer, drive.handbrake};
    });
}

TEST(GamepadDrive, ReboundInputsDriveTheBusAndTheOldOnesNoLonger) {
    VirtualPad pad;
    if (!pad.is_attached()) GTEST_SKIP() << "no software gamepads: " << SDL_GetError();
    // The bind is expected to fail: A already belongs to the hand brake, so holding it must leave
    // the bus standing.
    const auto a_drives = [](PadBindings& b) { ASSERT_EQ(b.bind(Action::drive_forward, pad_input::kA), BindResult::taken); };
    // The order matters. The camera holds Y at first, and a refused bind leaves it there, so only
    // the move to input 16 makes Y available for driving. Binding an action replaces its earlier
    // input, which is why the right trigger must stop working under this same rebind.
    const auto y_drives = [](PadBindings& b) {
        ASSERT_EQ(b.bind(Action::camera, pad_input::kLeftShoulder), BindResult::taken);  // the light has LB
        ASSERT_EQ(b.bind(Action::camera, 16), BindResult::bound);                           // paddle 1 frees Y
        ASSERT_EQ(b.bind(Action::drive_forward, pad_input::kY), BindResult::bound);
    };
    const auto stick_backs = [](PadBindings& b) {
        ASSERT_EQ(b.bind(Action::drive_back, pad_input::axis(pad_input::kRightY, true)), BindResult::bound);
    };
    const auto none = [](PadBindings&) {};
    // The values are captured by copy because the returned function runs long after this call has
    // ended.
    auto hold_button = [](SDL_GameControllerButton button) {
        return [button](VirtualPad& p) { p.set_button(button, true); };
    };
    auto hold_axis = [](SDL_GameControllerAxis axis, Sint16 value) {
        return [axis, value](VirtualPad& p) { p.set_axis(axis, value); };
    };
    // The pad is shared by all the cases and keeps what was last set on it, so a trigger held in
    // one case would still drive the bus in the next.
    auto release_all = [](VirtualPad& p) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) p.set_button(SDL_GameControllerButton(b), false);
        for (auto stick : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY})
            p.set_axis(stick, 0);
        // A trigger's raw range runs from -32768 released to 32767 fully pulled, so setting 0 here
        // would leave it half pulled.
        p.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        p.set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    };
    // The limits are the forward speed after two seconds of driving, negative when reversing.
    struct DriveCase {
        const char* what;
        std::function<void(PadBindings&)> rebind;
        std::function<void(VirtualPad&)> hold;
        float min_mps, max_mps;
    };
    // Within 0.05 either way means the bus stood still; 100 only leaves the far end open. The
    // cases for a replaced trigger reuse the rebind of the case before them, so the pair shows
    // that the new input works and the old one does not.
    const DriveCase cases[] = {
        {"the right trigger by default", none, hold_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 2.0f, 100.0f},
        {"A taken by the hand brake stays the hand brake", a_drives, hold_button(SDL_CONTROLLER_BUTTON_A), -0.05f, 0.05f},
        {"Y once freed and bound", y_drives, hold_button(SDL_CONTROLLER_BUTTON_Y), 2.0f, 100.0f},
        {"the right trigger no longer", y_drives, hold_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), -0.05f, 0.05f},
        {"the right stick pulled back reverses", stick_backs, hold_axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767), -100.0f, -0.5f},
        {"the left trigger no longer", stick_backs, hold_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767), -0.05f, 0.05f},
    };
    for (const DriveCase& c : cases) {
        release_all(pad);
        const float speed = speed_with_pad(pad, c.rebind, c.hold);
        EXPECT_GE(speed, c.min_mps) << c.what;
        EXPECT_LE(speed, c.max_mps) << c.what;
    }
}
}  // namespace
