/*
 * Keeps one gamepad input for each action, checks changes against the rules for inputs, and saves
 * them to the settings store. A single table, indexed by the action's number, gives the store key,
 * the default and whether a stick or trigger will do. Loading and binding enforce the same rules,
 * so no two actions share an input and action_for has at most one answer. Nothing is saved until
 * load has supplied a store.
 */
#include "platform/pad_bindings.h"

#include "platform/player_settings.h"
#include "platform/settings_store.h"

namespace {
using namespace pad_input;

// Rows must stand in the order of Action's values, since the row number is the action. The
// static_assert below compares only the counts, so two swapped rows would still compile.
struct PadRow {
    std::string_view store_key;
    int default_input;
    bool takes_axis;
};
// The sticks and triggers drive and steer as players expect; the face buttons work the bus.
constexpr PadRow kPadRows[] = {
    {"SettingsPadDriveForward", axis(kRightTrigger, true), true},
    {"SettingsPadDriveBack", axis(kLeftTrigger, true), true},
    {"SettingsPadSteerLeft", axis(kLeftX, false), true},
    {"SettingsPadSteerRight", axis(kLeftX, true), true},
    {"SettingsPadHandBrake", kA, true},
    {"SettingsPadReset", kX, false},
    {"SettingsPadCamera", kY, false},
    {"SettingsPadLight", kLeftShoulder, false},
    {"SettingsPadPause", kStart, false},
    {"SettingsPadAutopilot", kRightShoulder, false},
    {"SettingsPadScreenshot", kBack, false},
};
static_assert(std::size(kPadRows) == PadBindings::kActions && PadBindings::kActions == PlayerSettings::kActions);

const PadRow& row(Action action) { return kPadRows[static_cast<int>(action)]; }
}  // namespace

std::array<int, PadBindings::kActions> PadBindings::defaults() {
    std::array<int, kActions> inputs{};
    for (int i = 0; i < kActions; ++i) inputs[i] = kPadRows[i].default_input;
    return inputs;
}

// The set is judged only after every input is read, because duplicates show only across the whole.
// A rejected set is replaced in memory; the store keeps its old values until a bind or a reset
// writes.
void PadBindings::load(SettingsStore& store) {
    store_ = &store;
    for (int i = 0; i < kActions; ++i) inputs_[i] = store.get_int(kPadRows[i].store_key, kPadRows[i].default_input);
    if (!is_valid_set()) inputs_ = defaults();
}

bool PadBindings::is_valid_set() const {
    for (int i = 0; i < kActions; ++i) {
        if (is_reserved(inputs_[i]) || (is_axis(inputs_[i]) && !kPadRows[i].takes_axis)) return false;
        // Comparing with the earlier entries alone still covers each pair once.
        for (int j = 0; j < i; ++j)
            if (inputs_[j] == inputs_[i]) return false;
    }
    return true;
}

std::optional<Action> PadBindings::action_for(int input) const {
    for (int i = 0; i < kActions; ++i)
        if (inputs_[i] == input) return static_cast<Action>(i);
    return std::nullopt;
}

// The tests run before anything is changed, so a refusal leaves both the binding and the store as
// they were. Giving an action the input it already holds is not a conflict: it succeeds and is
// stored again.
BindResult PadBindings::bind(Action action, int input) {
    if (is_reserved(input)) return BindResult::reserved;
    if (is_axis(input) && !takes_axis(action)) return BindResult::needs_button;
    const std::optional<Action> holder = action_for(input);
    if (holder && *holder != action) return BindResult::taken;
    inputs_[index(action)] = input;
    store_input(action);
    return BindResult::bound;
}

int PadBindings::default_input(Action action) { return row(action).default_input; }
bool PadBindings::takes_axis(Action action) { return row(action).takes_axis; }

bool PadBindings::is_reserved(int input) {
    // axis(kAxes, false) is 32 + 2 * 6 = 44, one past the last real direction, 43.
    if (input < 0 || input >= axis(kAxes, false)) return true;
    // The first test also refuses the unused numbers 21 to 31 between the buttons and the axes.
    if (!is_axis(input)) return input >= kButtons || input == kB || input == kGuide || (input >= kDpadUp && input <= kDpadRight);
    // A trigger rests at one end of its travel and only ever moves the other way.
    return (axis_of(input) == kLeftTrigger || axis_of(input) == kRightTrigger) && !is_positive(input);
}

// Replaces the whole set at once; binding the defaults one by one could be refused as taken by an
// action not yet reset.
void PadBindings::reset_to_defaults() {
    inputs_ = defaults();
    for (int i = 0; i < kActions; ++i) store_input(static_cast<Action>(i));
}

std::string PadBindings::label(int input) {
    constexpr std::string_view kButtonNames[kButtons] = {
        "A", "B", "X", "Y", "Back", "Guide", "Start", "Left stick press", "Right stick press", "LB", "RB",
        "D-pad up", "D-pad down", "D-pad left", "D-pad right", "Misc", "Paddle 1", "Paddle 2", "Paddle 3", "Paddle 4", "Touchpad"};
    constexpr std::string_view kStickNames[] = {"Left stick", "Right stick"};
    if (input >= 0 && input < kButtons) return std::string(kButtonNames[input]);
    const int which = axis_of(input);
    // Tested before any name is looked up: -1, 25 and a trigger's negative direction such as 40
    // all end here as "Input" and the number.
    if (!is_axis(input) || which >= kAxes || (which >= kLeftTrigger && !is_positive(input))) return "Input " + std::to_string(input);
    if (which >= kLeftTrigger) return which == kLeftTrigger ? "Left trigger" : "Right trigger";
    const bool across = which == kLeftX || which == kRightX;
    // The positive direction of a vertical axis is down: 35 is axis 1, positive, so "Left stick
    // down".
    const std::string_view way = across ? (is_positive(input) ? " right" : " left") : (is_positive(input) ? " down" : " up");
    // Axes 0 and 1 belong to the left stick, 2 and 3 to the right, so halving picks the name: 37
    // is axis 2, positive, so "Right stick right".
    return std::string(kStickNames[which / 2]) + std::string(way);
}

std::string_view PadBindings::store_key(Action action) { return row(action).store_key; }

void PadBindings::store_input(Action action) {
    if (store_) store_->set_int(store_key(action), input_for(action));
}
