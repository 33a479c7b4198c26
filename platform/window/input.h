#pragma once
// Turns SDL events into the game's input: mouse and fingers press buttons (see PointerPresses);
// Tab, Enter and, while no bus is being driven, the arrow keys, the gamepad's d-pad and A move and
// press the button focus (see ButtonFocus); Escape and the gamepad's B press the Back button of
// the dialog in front, if it has one, and are the back key otherwise; other keys and gamepad
// buttons become the frame's key presses as the player has bound them (PlayerSettings); the held
// keys and the bound gamepad inputs (the sticks and triggers unless rebound) become the held
// driving input. While an
// advert covers the screen it gets every press and the game gets none.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.h"
#include "platform/window/demo_autopilot.h"
#include "platform/window/pointer_presses.h"

class Engine;
class ButtonFocus;
class GameWindow;
class HouseAds;

class InputRouter {
public:
    InputRouter(Engine& engine, GameWindow& window, HouseAds* ads, ButtonFocus& focus,
                std::function<void(Engine&)> on_focus_lost);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Before the engine steps: every waiting event, then the held driving input.
    void poll();
    bool is_closing() const { return closing_; }
    // The --autopilot demo: see DemoAutopilot::arm.
    void arm_demo(std::string start_button) { demo_autopilot_.arm(std::move(start_button)); }
    // F12 asked for a screenshot this frame; reading it clears it.
    bool take_screenshot_request();

private:
    void handle(const SDL_Event& event);
    void handle_key(const SDL_KeyboardEvent& key);
    void bind_awaited_key(SDL_Scancode code);
    void bind_awaited_pad(int input);
    void report_refused(BindResult result, const std::string& input_name, std::optional<Action> holder);
    void act(Action action);
    void back();
    // Tab, Enter and (when `arrows_move_focus_`) the arrows; true when the key went to the focus.
    bool handle_focus_key(const SDL_KeyboardEvent& key);
    void pointer_down(int64_t pointer, Vec2 at);
    void handle_gamepad_button(const SDL_ControllerButtonEvent& button);
    void handle_gamepad_axis(const SDL_ControllerAxisEvent& axis);
    void release_all();
    void update_held_drive();
    void open_gamepad(int device_index);
    bool advert_covers() const;

    Engine& engine_;
    GameWindow& window_;
    HouseAds* ads_;
    std::function<void(Engine&)> on_focus_lost_;
    ButtonFocus& focus_;
    PointerPresses pointers_;
    std::vector<SDL_GameController*> gamepads_;
    bool was_driving_ = false;  // keys, stick or triggers moved the bus last frame
    bool arrows_move_focus_ = true;  // no bus is being driven; decided once per poll
    bool closing_ = false;
    bool screenshot_requested_ = false;
    DemoAutopilot demo_autopilot_;
    float key_steer_ = 0.0f;  // the keyboard's share of the steering, ramped
};

// The engine key for a key on the keyboard (as the player has bound them) or a phone's back key,
// if it is one the game uses.
bool key_for_scancode(const PlayerSettings& settings, SDL_Scancode scancode, Key& key);

// The engine key of a one-press action, if it has one (the autopilot and screenshot are the
// window's own).
std::optional<Key> key_for_action(Action action);

// What one gamepad's bound inputs ask of the bus: each input 0 to 1 (a stick or trigger past its
// dead zone, a button pressed or not), steering before the sensitivity.
struct PadDrive {
    float throttle = 0.0f;
    float steer = 0.0f;
    bool handbrake = false;
};
PadDrive held_pad_drive(const PadBindings& bindings, SDL_GameController* pad);

// What the held keys ask of the bus: the bound keys always, the arrows too when `arrows_drive`.
// `keys` is indexed by scancode, as the window library's keyboard state.
struct KeyDrive {
    float throttle = 0.0f;      // -1, 0 or 1
    float wanted_steer = 0.0f;  // -1, 0 or 1, before the ramp
    bool handbrake = false;
};
KeyDrive held_keys_drive(const PlayerSettings& settings, const Uint8* keys, bool arrows_drive);

// Keyboard steering builds up while a key is held and settles back when it is let go, so a tap
// nudges the bus and a held key reaches full lock in 0.4 s. It comes back to the middle faster than
// it builds (full lock in a sixth of a second), so the bus stops turning soon after the key is let
// go and a counter-tap is not spent undoing a turn still coming; the other key first brings the
// wheel back through the middle at that rate. `wanted` is -1, 0 or 1 from the keys; the result is
// the steering to use this frame.
inline constexpr float kKeySteer_per_s = 2.5f;
inline constexpr float kKeySteerBack_per_s = 6.0f;
float ramp_key_steer(float current, float wanted, float dt_s);
