#pragma once
// The gamepad control of every action, kept beside the keyboard keys (see PlayerSettings): each
// action has one input, a button or one direction of a stick or trigger. Driving and steering
// (and the hand brake, which is held) take either; the one-press actions take buttons only, as a
// stick pushed half-way has no clear moment of pressing. Each is kept in the store under a key
// of its own; a stored set a player could not have made goes back to the defaults as a whole.
//
// Inputs are numbered as the standard gamepad layout numbers them, which is also the window
// library's: buttons 0 to 20, then each axis twice (its negative and its positive direction) from
// pad_input::kFirstAxis, so the engine core needs no window to keep them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

class SettingsStore;
enum class Action;
enum class BindResult;

namespace pad_input {
inline constexpr int kA = 0, kB = 1, kX = 2, kY = 3, kBack = 4, kGuide = 5, kStart = 6;
inline constexpr int kLeftShoulder = 9, kRightShoulder = 10;
inline constexpr int kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;
inline constexpr int kButtons = 21;
inline constexpr int kLeftX = 0, kLeftY = 1, kRightX = 2, kRightY = 3, kLeftTrigger = 4, kRightTrigger = 5;
inline constexpr int kAxes = 6;
inline constexpr int kFirstAxis = 32;

constexpr int axis(int which, bool positive) { return kFirstAxis + 2 * which + (positive ? 1 : 0); }
constexpr bool is_axis(int input) { return input >= kFirstAxis; }
constexpr int axis_of(int input) { return (input - kFirstAxis) / 2; }
constexpr bool is_positive(int input) { return (input - kFirstAxis) % 2 == 1; }
}  // namespace pad_input

class PadBindings {
public:
    static constexpr int kActions = 11;

    // Reads every action's input from `store` and writes later changes there.
    void load(SettingsStore& store);

    int input_for(Action action) const { return inputs_[index(action)]; }
    std::optional<Action> action_for(int input) const;
    // `taken`: another action has that input; `reserved`: B, the guide button, the d-pad (the
    // menus' back and focus moves), a trigger's impossible direction or no input at all;
    // `needs_button`: a stick or trigger offered to a one-press action. Nothing changes unless bound.
    BindResult bind(Action action, int input);
    static int default_input(Action action);
    static bool is_reserved(int input);
    static bool takes_axis(Action action);
    void reset_to_defaults();

    // "A", "Start", "D-pad up", "Left stick left", "Right trigger"; "Input 25" for none of those.
    static std::string label(int input);
    static std::string_view store_key(Action action);

private:
    static int index(Action action) { return static_cast<int>(action); }
    bool is_valid_set() const;
    void store_input(Action action);

    SettingsStore* store_ = nullptr;
    std::array<int, kActions> inputs_ = defaults();
    static std::array<int, kActions> defaults();
};
