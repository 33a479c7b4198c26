/*
 * Keeps settings and key bindings in memory and in step with a settings store, driven by two
 * constant tables that give each entry its store name and default. The tables and the value arrays
 * are indexed by the enum's number. load attaches the store and fills the arrays; until then the
 * defaults hold and changes stay in memory. Afterwards set, step and bind change the array first,
 * then write that one entry through.
 */
#include "platform/player_settings.h"

#include <algorithm>

#include "platform/settings_store.h"

namespace {
struct SettingRow {
    std::string_view store_key;
    int default_value, lowest, highest;
};
// Volumes and sensitivity in percent; quality as QualitySetting; the rest are switches.
constexpr SettingRow kSettingRows[] = {
    {"SettingsMusicVolume", 80, 0, 100},
    {"SettingsEffectsVolume", 100, 0, 100},
    {"SettingsQuality", static_cast<int>(QualitySetting::automatic), 0, 2},
    {"SettingsFullScreen", 0, 0, 1},
    {"SettingsFpsCounter", 0, 0, 1},
    {"SettingsSpeedInMph", 0, 0, 1},
    {"SettingsSteerSensitivity", 100, 50, 150},
    {"SettingsTouchWheel", 0, 0, 1},  // on touch screens: steering arrows (0) or a wheel (1)
};
// Catches a missing or extra row but not two swapped ones: the rows have to stand in the order of
// Setting.
static_assert(std::size(kSettingRows) == PlayerSettings::kSettings);

struct ActionRow {
    std::string_view name, store_key;
    int default_key;
};
// Rows stand in the order of Action. No default may be reserved or used twice, since load falls
// back to this set without checking it again.
constexpr ActionRow kActionRows[] = {
    {"Drive forward", "SettingsKeyDriveForward", 26},  // W
    {"Drive back", "SettingsKeyDriveBack", 22},        // S
    {"Steer left", "SettingsKeySteerLeft", 4},         // A
    {"Steer right", "SettingsKeySteerRight", 7},       // D
    {"Hand brake", "SettingsKeyHandBrake", hid_key::kSpace},
    {"Reset bus", "SettingsKeyReset", 21},  // R
    {"Camera", "SettingsKeyCamera", 6},     // C
    {"Police light", "SettingsKeyLight", 15},  // L
    {"Pause", "SettingsKeyPause", 19},          // P
    {"Autopilot demo", "SettingsKeyAutopilot", hid_key::kF9},
    {"Screenshot", "SettingsKeyScreenshot", hid_key::kF12},
};
static_assert(std::size(kActionRows) == PlayerSettings::kActions);

const SettingRow& row(Setting setting) { return kSettingRows[static_cast<int>(setting)]; }
const ActionRow& row(Action action) { return kActionRows[static_cast<int>(action)]; }
}  // namespace

std::array<int, PlayerSettings::kSettings> PlayerSettings::defaults() {
    std::array<int, kSettings> values{};
    for (int i = 0; i < kSettings; ++i) values[i] = kSettingRows[i].default_value;
    return values;
}

std::array<int, PlayerSettings::kActions> PlayerSettings::default_keys() {
    std::array<int, kActions> keys{};
    for (int i = 0; i < kActions; ++i) keys[i] = kActionRows[i].default_key;
    return keys;
}

void PlayerSettings::load(SettingsStore& store) {
    // Only the address is kept, so the store has to outlive the last change made here.
    store_ = &store;
    for (int i = 0; i < kSettings; ++i) {
        const SettingRow& r = kSettingRows[i];
        // The clamped value is not written back: a stored volume of 250 reads as 100, and the
        // store keeps 250 until that setting is next stored.
        values_[i] = std::clamp<int>(store.get_int(r.store_key, r.default_value), r.lowest, r.highest);
    }
    for (int i = 0; i < kActions; ++i) keys_[i] = store.get_int(kActionRows[i].store_key, kActionRows[i].default_key);
    // A stored set that a player could not have made (a fixed key, no key, two actions on one
    // key) is not repaired piece by piece: every key goes back to its default.
    if (keys_clash()) keys_ = default_keys();
    pad.load(store);
}

// Each key is compared only with those before it, which covers every pair once.
bool PlayerSettings::keys_clash() const {
    for (int i = 0; i < kActions; ++i) {
        if (is_reserved_key(keys_[i])) return true;
        for (int j = 0; j < i; ++j)
            if (keys_[j] == keys_[i]) return true;
    }
    return false;
}

int PlayerSettings::lowest(Setting setting) { return row(setting).lowest; }
int PlayerSettings::highest(Setting setting) { return row(setting).highest; }

void PlayerSettings::set(Setting setting, int value) {
    values_[static_cast<int>(setting)] = std::clamp(value, lowest(setting), highest(setting));
    store_value(setting);
}

void PlayerSettings::step(Setting setting, int direction) {
    // Sensitivity runs from 50 to 150, so its span is 100 and a step is 10; set clamps the ends,
    // so 145 steps up to 150.
    const int span = highest(setting) - lowest(setting);
    if (span <= 2) {  // a choice goes round
        // Going down adds span rather than taking 1 away, which keeps the remainder from going
        // negative: quality (span 2) goes from 0 down to (0 + 2) % 3 = 2, and from 2 up to 3 % 3 =
        // 0.
        const int next = get(setting) - lowest(setting) + (direction < 0 ? span : 1);
        return set(setting, lowest(setting) + next % (span + 1));
    }
    set(setting, get(setting) + (direction < 0 ? -1 : 1) * span / 10);
}

// The first match is the only one, because load and bind let no two actions share a key.
std::optional<Action> PlayerSettings::action_for_key(int key) const {
    for (int i = 0; i < kActions; ++i)
        if (keys_[i] == key) return static_cast<Action>(i);
    return std::nullopt;
}

BindResult PlayerSettings::bind(Action action, int key) {
    if (is_reserved_key(key)) return BindResult::reserved;
    const std::optional<Action> holder = action_for_key(key);
    // An action may be given the key it already holds; that counts as bound and is stored again.
    if (holder && *holder != action) return BindResult::taken;
    keys_[static_cast<int>(action)] = key;
    store_key_of(action);
    return BindResult::bound;
}

int PlayerSettings::default_key(Action action) { return row(action).default_key; }

bool PlayerSettings::is_reserved_key(int key) {
    using namespace hid_key;
    // Both ends can be bound, so the modifier keys (224 to 231) are allowed.
    if (key < kA || key > kLast) return true;
    for (int fixed : {kEnter, kEscape, kTab, kF8, kF11, kRight, kLeft, kDown, kUp, kKeypadEnter})
        if (key == fixed) return true;
    return false;
}

void PlayerSettings::reset_to_defaults() {
    values_ = defaults();
    keys_ = default_keys();
    // The store helpers read the arrays, so these must hold the defaults before the writes start.
    for (int i = 0; i < kSettings; ++i) store_value(static_cast<Setting>(i));
    for (int i = 0; i < kActions; ++i) store_key_of(static_cast<Action>(i));
    pad.reset_to_defaults();
}

std::string PlayerSettings::key_label(int key) {
    constexpr std::string_view kModifiers[] = {"Left Ctrl", "Left Shift", "Left Alt", "Left Super",
                                               "Right Ctrl", "Right Shift", "Right Alt", "Right Super"};
    constexpr std::string_view kPunctuation = "-=[]\\#;'`,./";  // keys 45 to 56
    if (key >= hid_key::kA && key <= hid_key::kZ) return std::string(1, char('A' + key - hid_key::kA));
    if (key >= 30 && key <= 38) return std::string(1, char('1' + key - 30));
    // HID places 0 after 9, so it falls outside the run of digits above.
    if (key == 39) return "0";
    if (key == hid_key::kSpace) return "Space";
    if (key == 42) return "Backspace";
    // Key 47 gives index 2, a '['; the string needs exactly one character for each key in this
    // range.
    if (key >= 45 && key <= 56) return std::string(1, kPunctuation[key - 45]);
    if (key >= 58 && key <= 69) return "F" + std::to_string(key - 57);
    if (key >= 224 && key <= hid_key::kLast) return std::string(kModifiers[key - 224]);
    // Keys without a case above end here too, such as Enter, shown as "Key 40".
    return "Key " + std::to_string(key);
}

std::string_view PlayerSettings::action_name(Action action) { return row(action).name; }
std::string_view PlayerSettings::store_key(Setting setting) { return row(setting).store_key; }
std::string_view PlayerSettings::store_key(Action action) { return row(action).store_key; }

void PlayerSettings::store_value(Setting setting) {
    if (store_) store_->set_int(store_key(setting), get(setting));
}

void PlayerSettings::store_key_of(Action action) {
    if (store_) store_->set_int(store_key(action), key_for(action));
}
