#pragma once
// The player's own preferences: sound volumes, display, speed units, steering sensitivity, the
// touch steering and the keyboard keys and gamepad inputs (PadBindings) of every action. Each is kept in the settings store under a key of its own, read
// once with its default when the engine opens the store; a stored value out of range is brought
// back into it, and stored keys that clash with each other or with a fixed key fall back to the
// defaults. Every change is written at once.
//
// Keys are USB HID keyboard usage ids, which are also the window library's scancodes, so the
// engine core needs no window to keep them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pad_bindings.h"

class SettingsStore;

enum class Setting {
    music_volume, effects_volume, quality, full_screen, fps_counter, speed_in_mph, steer_sensitivity, touch_wheel, count
};
enum class Action {
    drive_forward, drive_back, steer_left, steer_right, handbrake, reset, camera, light, pause, autopilot, screenshot, count
};
// `quality` values; `automatic` lets the renderer decide, as at first start.
enum class QualitySetting { automatic = 0, low = 1, high = 2 };

enum class BindResult { bound, taken, reserved, needs_button };

class PlayerSettings {
public:
    static constexpr int kActions = static_cast<int>(Action::count);
    static constexpr int kSettings = static_cast<int>(Setting::count);

    // Reads every setting from `store` and writes later changes there.
    void load(SettingsStore& store);

    int get(Setting setting) const { return values_[static_cast<int>(setting)]; }
    bool is_on(Setting setting) const { return get(setting) != 0; }
    // Clamped into the setting's range, then stored.
    void set(Setting setting, int value);
    // One step (a tenth of the range for the volumes and sensitivity, 1 otherwise) up or down,
    // within the range; a choice (quality, a switch) goes round.
    void step(Setting setting, int direction);
    static int lowest(Setting setting);
    static int highest(Setting setting);

    int key_for(Action action) const { return keys_[static_cast<int>(action)]; }
    std::optional<Action> action_for_key(int key) const;
    // `taken`: another action has that key (nothing changes); `reserved`: the key belongs to the
    // menus (Tab, Enter, Escape, the arrows, F8, F11) or is no key.
    BindResult bind(Action action, int key);
    static int default_key(Action action);
    static bool is_reserved_key(int key);
    // Every key, gamepad input and setting back to its default, stored.
    void reset_to_defaults();

    PadBindings pad;

    static std::string_view action_name(Action action);
    // "W", "Space", "F9", "Left Shift"; "Key 100" for one without a short name.
    static std::string key_label(int key);
    static std::string_view store_key(Setting setting);
    static std::string_view store_key(Action action);

    // The action the settings panel is waiting to bind to the next key pressed, or to the next
    // gamepad button pressed (or stick or trigger pushed), if any.
    std::optional<Action> awaiting_key;
    std::optional<Action> awaiting_pad;

private:
    void store_value(Setting setting);
    void store_key_of(Action action);
    bool keys_clash() const;

    SettingsStore* store_ = nullptr;
    std::array<int, kSettings> values_ = defaults();
    std::array<int, kActions> keys_ = default_keys();
    static std::array<int, kSettings> defaults();
    static std::array<int, kActions> default_keys();
};

// USB HID usage ids of the keys the engine itself names.
namespace hid_key {
inline constexpr int kA = 4, kZ = 29, kEnter = 40, kEscape = 41, kTab = 43, kSpace = 44;
inline constexpr int kF8 = 65, kF9 = 66, kF11 = 68, kF12 = 69;
inline constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82, kKeypadEnter = 88;
inline constexpr int kLast = 231;  // right GUI, the last key on a keyboard
}  // namespace hid_key
