// The settings panel of the real main menu, worked by its buttons: every setting is stored under
// its own key and comes back after a restart, hostile stored values are brought into range, a key
// another action has (or the menus need) is refused, and the speed gauge follows the units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/buses.h"
#include "frontend/settings_panel_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "tests/support/test_support.h"

namespace {
constexpr int kKeyI = 12;  // the keyboard's I
constexpr int kPaddle1 = 16;  // a gamepad's first paddle, bound to nothing at first

void press(Engine& engine, const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) {
        SceneObject* button = engine.find_by_name(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(engine.press_button(*button)) << name;
        engine.release_button(*button);
        step_frames(engine, 1);
    }
}

std::string text_of(Engine& engine, const std::string& name) {
    SceneObject* object = engine.find_by_name(name);
    return object && object->get<UiText>() ? object->get<UiText>()->text : "(none)";
}

std::string label_of(Engine& engine, const std::string& name) {
    SceneObject* object = engine.find_by_name(name);
    return object && object->get<UiButton>() ? object->get<UiButton>()->label : "(none)";
}

void open_menu_panel(Engine& engine) {
    engine.load_scene_now(scenes::kMainMenu1);
    step_frames(engine, 2);
    press(engine, "Settings");
    ASSERT_NE(engine.find_by_name_quiet("Settings Panel"), nullptr) << "the panel is shown";
}

struct PanelCase {
    const char* button;
    int presses;
    Setting setting;
    int expected;
    const char* shown;  // the value text once more on the panel after the restart
};

TEST(SettingsPanel, EverySettingMadeOnThePanelSurvivesARestart) {
    const std::vector<PanelCase> cases = {
        {"Music Lower", 3, Setting::music_volume, 50, "50 %"},
        {"Effects Lower", 11, Setting::effects_volume, 0, "0 %"},  // the eleventh press stays at 0
        {"Quality Raise", 2, Setting::quality, 2, "High"},
        {"Full screen Raise", 1, Setting::full_screen, 1, "On"},
        {"FPS counter Lower", 1, Setting::fps_counter, 1, "On"},  // a switch goes round either way
        {"Speed units Raise", 1, Setting::speed_in_mph, 1, "mph"},
        {"Steering Raise", 7, Setting::steer_sensitivity, 150, "150 %"},  // clamped at the top
        {"Touch steering Raise", 1, Setting::touch_wheel, 1, "Wheel"},
    };
    TempDir dir;
    const std::string store = dir.file("settings.db");
    {
        Engine engine{EngineOptions{store, nullptr}};
        open_menu_panel(engine);
        for (const PanelCase& c : cases) press(engine, c.button, c.presses);
        press(engine, "Key Drive forward");
        PlayerSettings& settings = engine.services().settings;
        ASSERT_EQ(settings.awaiting_key, Action::drive_forward) << "the key button waits for a key";
        ASSERT_EQ(settings.bind(*settings.awaiting_key, kKeyI), BindResult::bound);
        press(engine, "Pad Camera");
        ASSERT_EQ(settings.awaiting_pad, Action::camera) << "the gamepad button waits for a gamepad input";
        ASSERT_FALSE(settings.awaiting_key);
        ASSERT_EQ(settings.pad.bind(*settings.awaiting_pad, kPaddle1), BindResult::bound);
    }
    Engine engine{EngineOptions{store, nullptr}};
    for (const PanelCase& c : cases) EXPECT_EQ(engine.services().settings.get(c.setting), c.expected) << c.button;
    EXPECT_EQ(engine.services().settings.key_for(Action::drive_forward), kKeyI);
    EXPECT_EQ(engine.services().settings.pad.input_for(Action::camera), kPaddle1);
    open_menu_panel(engine);
    for (const PanelCase& c : cases) {
        const std::string row = std::string(c.button).substr(0, std::string(c.button).rfind(' '));
        EXPECT_EQ(text_of(engine, row + " Value"), c.shown) << row;
    }
    EXPECT_EQ(label_of(engine, "Key Drive forward"), "I");
    EXPECT_EQ(label_of(engine, "Key Steer left"), "A");
    EXPECT_EQ(label_of(engine, "Pad Camera"), "Paddle 1");

    press(engine, "Settings Defaults");
    EXPECT_EQ(text_of(engine, "Music Value"), "80 %");
    EXPECT_EQ(label_of(engine, "Key Drive forward"), "W");
    EXPECT_EQ(label_of(engine, "Pad Camera"), "Y");
    SettingsStore reread(store);
    EXPECT_EQ(reread.get_int(PadBindings::store_key(Action::camera), -1), pad_input::kY);
    EXPECT_EQ(reread.get_int(PlayerSettings::store_key(Action::drive_forward), -1), PlayerSettings::default_key(Action::drive_forward))
        << "the defaults are stored too";
}

TEST(SettingsPanel, BackClosesThePanelAndTheMenuButtonsStay) {
    Engine engine;
    open_menu_panel(engine);
    press(engine, "Key Camera");
    press(engine, "Settings Back");
    EXPECT_EQ(engine.find_by_name_quiet("Settings Panel"), nullptr);
    EXPECT_NE(engine.find_by_name_quiet("Play"), nullptr);
    EXPECT_FALSE(engine.services().settings.awaiting_key) << "closing gives up waiting for a key";
    press(engine, "Settings");
    press(engine, "Pad Camera");
    press(engine, "Settings Back");
    EXPECT_FALSE(engine.services().settings.awaiting_pad) << "and for a gamepad input";
}

struct HostileCase {
    std::string key;
    int stored;
    Setting setting;
    int read;
};

TEST(SettingsPanel, HostileStoredSettingsAreBroughtIntoRange) {
    const std::vector<HostileCase> cases = {
        {"SettingsMusicVolume", -5, Setting::music_volume, 0},
        {"SettingsEffectsVolume", 1000000, Setting::effects_volume, 100},
        {"SettingsQuality", 7, Setting::quality, 2},
        {"SettingsQuality", -2147483647 - 1, Setting::quality, 0},
        {"SettingsFullScreen", 2, Setting::full_screen, 1},
        {"SettingsFpsCounter", -1, Setting::fps_counter, 0},
        {"SettingsSpeedInMph", 99, Setting::speed_in_mph, 1},
        {"SettingsSteerSensitivity", 0, Setting::steer_sensitivity, 50},
        {"SettingsSteerSensitivity", 2147483647, Setting::steer_sensitivity, 150},
        {"SettingsTouchWheel", 5, Setting::touch_wheel, 1},
        {"SettingsTouchWheel", -5, Setting::touch_wheel, 0},
    };
    for (const HostileCase& c : cases) {
        TempDir dir;
        { SettingsStore(dir.file("s.db")).set_int(c.key, c.stored); }
        Engine engine{EngineOptions{dir.file("s.db"), nullptr}};
        EXPECT_EQ(engine.services().settings.get(c.setting), c.read) << c.key << " = " << c.stored;
    }
}

// Keys a player could not have bound: all of them go back to the defaults, so no action is left
// without a key and no key drives two actions.
TEST(SettingsPanel, HostileStoredKeysFallBackToTheDefaults) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"SettingsKeySteerLeft", 26},        // W, drive forward's key
        {"SettingsKeyPause", 41},            // Escape
        {"SettingsKeyCamera", 43},           // Tab
        {"SettingsKeyReset", 0},             // no key
        {"SettingsKeyLight", 100000},        // beyond the keyboard
        {"SettingsKeyScreenshot", -7},
    };
    for (const auto& [key, stored] : cases) {
        TempDir dir;
        {
            SettingsStore store(dir.file("s.db"));
            store.set_int("SettingsKeyDriveBack", kKeyI);  // a good rebinding beside the bad one
            store.set_int(key, stored);
        }
        Engine engine{EngineOptions{dir.file("s.db"), nullptr}};
        for (int i = 0; i < PlayerSettings::kActions; ++i)
            EXPECT_EQ(engine.services().settings.key_for(Action(i)), PlayerSettings::default_key(Action(i))) << key << " = " << stored;
    }
}

// Gamepad inputs a player could not have bound: all of them go back to the defaults too.
TEST(SettingsPanel, HostileStoredGamepadInputsFallBackToTheDefaults) {
    using namespace pad_input;
    const std::vector<std::pair<std::string, int>> cases = {
        {"SettingsPadSteerLeft", kA},                           // the hand brake's
        {"SettingsPadPause", kB},                               // back
        {"SettingsPadReset", kDpadDown},                        // moves the focus
        {"SettingsPadLight", kGuide},
        {"SettingsPadCamera", axis(kRightX, true)},             // a stick cannot be pressed once
        {"SettingsPadDriveForward", axis(kLeftTrigger, false)}, // a trigger never moves that way
        {"SettingsPadHandBrake", kButtons},                     // past the buttons, short of the axes
        {"SettingsPadScreenshot", axis(kAxes, false)},          // past the axes
        {"SettingsPadAutopilot", -1},
    };
    for (const auto& [key, stored] : cases) {
        TempDir dir;
        {
            SettingsStore store(dir.file("s.db"));
            store.set_int("SettingsPadDriveBack", axis(kRightY, true));  // a good rebinding beside the bad one
            store.set_int(key, stored);
        }
        Engine engine{EngineOptions{dir.file("s.db"), nullptr}};
        for (int i = 0; i < PlayerSettings::kActions; ++i)
            EXPECT_EQ(engine.services().settings.pad.input_for(Action(i)), PadBindings::default_input(Action(i))) << key << " = " << stored;
    }
}

TEST(SettingsPanel, AGamepadInputAnotherActionHasOrTheMenusNeedIsRefused) {
    using namespace pad_input;
    struct BindCase {
        Action action;
        int input;
        BindResult result;
        int input_after;
    };
    const std::vector<BindCase> cases = {
        {Action::steer_left, kA, BindResult::taken, axis(kLeftX, false)},            // the hand brake has A
        {Action::camera, kB, BindResult::reserved, kY},                              // back
        {Action::camera, kDpadUp, BindResult::reserved, kY},                         // moves the focus
        {Action::reset, axis(kLeftTrigger, false), BindResult::reserved, kX},        // no such push
        {Action::pause, axis(kRightX, true), BindResult::needs_button, kStart},      // one press, not a push
        {Action::drive_forward, axis(kRightY, false), BindResult::bound, axis(kRightY, false)},
        {Action::handbrake, axis(kRightTrigger, true), BindResult::bound, axis(kRightTrigger, true)},  // freed just now
        {Action::drive_back, kA, BindResult::bound, kA},                             // freed by the hand brake
        {Action::steer_right, kPaddle1, BindResult::bound, kPaddle1},                // a button steers too
    };
    Engine engine;
    PadBindings& pad = engine.services().settings.pad;
    for (const BindCase& c : cases) {
        EXPECT_EQ(pad.bind(c.action, c.input), c.result) << PlayerSettings::action_name(c.action) << " to " << c.input;
        EXPECT_EQ(pad.input_for(c.action), c.input_after) << PlayerSettings::action_name(c.action);
    }
    EXPECT_EQ(engine.store().get_int("SettingsPadDriveBack", -1), kA);
    engine.services().settings.reset_to_defaults();
    for (int i = 0; i < PlayerSettings::kActions; ++i) EXPECT_EQ(pad.input_for(Action(i)), PadBindings::default_input(Action(i)));
}

TEST(SettingsPanel, GamepadInputsAreNamedAsOnThePad) {
    using namespace pad_input;
    const std::vector<std::pair<int, std::string>> cases = {
        {kA, "A"}, {kRightShoulder, "RB"}, {kDpadLeft, "D-pad left"}, {20, "Touchpad"},
        {axis(kLeftY, false), "Left stick up"}, {axis(kRightX, true), "Right stick right"},
        {axis(kRightTrigger, true), "Right trigger"}, {axis(kLeftTrigger, false), "Input 40"}, {kButtons, "Input 21"},
    };
    for (const auto& [input, label] : cases) EXPECT_EQ(PadBindings::label(input), label) << input;
}

TEST(SettingsPanel, AKeyAnotherActionHasOrTheMenusNeedIsRefused) {
    struct BindCase {
        Action action;
        int key;
        BindResult result;
        int key_after;
    };
    const std::vector<BindCase> cases = {
        {Action::steer_left, 26, BindResult::taken, 4},       // W drives forward
        {Action::camera, 43, BindResult::reserved, 6},        // Tab moves the focus
        {Action::camera, 82, BindResult::reserved, 6},        // the up arrow drives and moves the focus
        {Action::pause, 41, BindResult::reserved, 19},        // Escape is back
        {Action::light, 65, BindResult::reserved, 15},        // F8 is the quality
        {Action::reset, 0, BindResult::reserved, 21},         // no key
        {Action::reset, 21, BindResult::bound, 21},           // its own key again
        {Action::handbrake, kKeyI, BindResult::bound, kKeyI}, // a free key
    };
    Engine engine;
    PlayerSettings& settings = engine.services().settings;
    for (const BindCase& c : cases) {
        EXPECT_EQ(settings.bind(c.action, c.key), c.result) << PlayerSettings::action_name(c.action) << " to " << c.key;
        EXPECT_EQ(settings.key_for(c.action), c.key_after) << PlayerSettings::action_name(c.action);
    }
    EXPECT_EQ(settings.key_for(Action::drive_forward), 26) << "a refused key is left with its action";
    EXPECT_EQ(engine.store().get_int("SettingsKeyHandBrake", -1), kKeyI);
}

// The needle's turn, -180 to 180 degrees.
float needle_deg(const SceneObject& gauge) {
    const float deg = gauge.child("Needle")->local_euler_deg().z;
    return deg > 180.0f ? deg - 360.0f : deg;
}

TEST(SettingsPanel, TheSpeedGaugeShowsTheChosenUnits) {
    Engine engine;
    SceneObject& gauge = build_speed_gauge(engine, nullptr);
    engine.store().set_float(keys::kBusSpeed, 100.0f / 3.0f);  // the gauge shows three times the stored value
    step_frames(engine, 1);
    EXPECT_EQ(gauge.child("SpeedText")->get<UiText>()->text, "100");
    EXPECT_EQ(gauge.child("SpeedUnit")->get<UiText>()->text, "km/h");
    const float km_needle = needle_deg(gauge);
    engine.services().settings.set(Setting::speed_in_mph, 1);
    step_frames(engine, 1);
    EXPECT_EQ(gauge.child("SpeedText")->get<UiText>()->text, "62");
    EXPECT_EQ(gauge.child("SpeedUnit")->get<UiText>()->text, "mph");
    EXPECT_NEAR(needle_deg(gauge), km_needle / 1.609344f, 0.01f) << "the needle too";
}
}  // namespace
