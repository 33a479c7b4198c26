/*
 * Routes each SDL event to the first taker in a fixed order, then works out the held driving input
 * once per poll. For a key that order is a settings panel waiting for a binding, the window's own
 * keys, the button focus, the back key and last the player's bindings; gamepad buttons follow a
 * similar one. One-press actions come from events, while throttle, steering and hand brake are
 * read from the current key and pad state after the event loop. Both halves share
 * `arrows_move_focus_`, which decides whether the arrows serve the menus or the bus.
 */
#include "platform/window/input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/window/button_focus.h"
#include "platform/window/game_window.h"
#include "platform/window/house_ads.h"

namespace {
constexpr float kStickDeadZone = 0.15f;

float stick(Sint16 raw) {
    // SDL's axis range is lopsided: -32768 / 32767 falls just below -1, so the result is clamped.
    const float value = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(value) < kStickDeadZone) return 0.0f;
    // Rescaled so that the output starts from 0 at the edge of the dead zone instead of jumping to
    // 0.15, and still reaches 1: a push of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
    return std::copysign((std::fabs(value) - kStickDeadZone) / (1.0f - kStickDeadZone), value);
}

// Compares by size but keeps the sign; on a tie the first argument wins.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

bool arrow_move(SDL_Scancode code, FocusMove& move) {
    switch (code) {
        case SDL_SCANCODE_UP: move = FocusMove::up; return true;
        case SDL_SCANCODE_DOWN: move = FocusMove::down; return true;
        case SDL_SCANCODE_LEFT: move = FocusMove::left; return true;
        case SDL_SCANCODE_RIGHT: move = FocusMove::right; return true;
        default: return false;
    }
}

bool pad_move(Uint8 button, FocusMove& move) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: move = FocusMove::up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: move = FocusMove::down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: move = FocusMove::left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: move = FocusMove::right; return true;
        default: return false;
    }
}

// How far one bound input is pressed or pushed, 0 to 1.
float pad_input_value(SDL_GameController* pad, int input) {
    if (!pad_input::is_axis(input)) return SDL_GameControllerGetButton(pad, SDL_GameControllerButton(input)) ? 1.0f : 0.0f;
    const float value = stick(SDL_GameControllerGetAxis(pad, SDL_GameControllerAxis(pad_input::axis_of(input))));
    // A bound axis input is one direction only, so a push the other way counts as 0: an axis at
    // -0.5 gives 0.5 for its negative input and 0 for its positive one.
    return std::max(pad_input::is_positive(input) ? value : -value, 0.0f);
}
}  // namespace

// The driving and steering actions have no key here, as they are read as held state. The hand
// brake is in both: a key press from here and a held flag in the driving input.
std::optional<Key> key_for_action(Action action) {
    switch (action) {
        case Action::reset: return Key::reset;
        case Action::camera: return Key::camera;
        case Action::light: return Key::police_light;
        case Action::pause: return Key::pause;
        case Action::handbrake: return Key::handbrake;
        default: return std::nullopt;
    }
}

// Escape and the phone's back key are matched before the bindings, so no binding can change what
// they give. `key` is left untouched when the result is false.
bool key_for_scancode(const PlayerSettings& settings, SDL_Scancode scancode, Key& key) {
    if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK) {
        key = Key::escape;
        return true;
    }
    const std::optional<Action> action = settings.action_for_key(scancode);
    const std::optional<Key> found = action ? key_for_action(*action) : std::nullopt;
    if (found) key = *found;
    return found.has_value();
}

PadDrive held_pad_drive(const PadBindings& bindings, SDL_GameController* pad) {
    auto held = [&](Action action) { return pad_input_value(pad, bindings.input_for(action)); };
    // Opposite inputs held together cancel out. A trigger bound to the hand brake must pass 0.5
    // after the dead zone is taken off, which is 0.575 of its full travel.
    return {held(Action::drive_forward) - held(Action::drive_back), held(Action::steer_right) - held(Action::steer_left),
            held(Action::handbrake) > 0.5f};
}

InputRouter::InputRouter(Engine& engine, GameWindow& window, HouseAds* ads, ButtonFocus& focus,
                         std::function<void(Engine&)> on_focus_lost)
    : engine_(engine),
      window_(window),
      ads_(ads),
      on_focus_lost_(std::move(on_focus_lost)),
      focus_(focus),
      pointers_(engine, ads) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_gamepad(i);
}

InputRouter::~InputRouter() {
    for (SDL_GameController* pad : gamepads_) SDL_GameControllerClose(pad);
}

// Each handle put in `gamepads_` is closed once, either when its device is removed or by the
// destructor.
void InputRouter::open_gamepad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) gamepads_.push_back(pad);
}

bool InputRouter::advert_covers() const { return ads_ && ads_->covers_screen(); }

bool InputRouter::take_screenshot_request() {
    const bool requested = screenshot_requested_;
    screenshot_requested_ = false;
    return requested;
}

void InputRouter::poll() {
    demo_autopilot_.update(engine_.services(), engine_.scene_name());
    if (!advert_covers()) demo_autopilot_.confirm_start(engine_, engine_.time().dt);
    // The arrows drive a driven bus and walk whoever is on foot, unless a dialog wants them.
    const bool walking = engine_.services().on_foot && engine_.time().time_scale > 0.0f &&
                         !is_dialog_up(engine_, window_.layout(), ads_);
    // Settled before the events are handled and kept for the whole poll, so the event handlers and
    // update_held_drive() agree on who owns the arrows. Changed in between, one arrow press could
    // both move the focus and steer.
    arrows_move_focus_ = !is_bus_driven(engine_) && !walking;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    // Comes after the loop because polling is also what brings SDL's keyboard state up to date,
    // and because a binding changed by an event then counts in the same frame.
    update_held_drive();
}

void InputRouter::handle(const SDL_Event& event) {
    const Vec2 window = window_.window_size();
    switch (event.type) {
        case SDL_QUIT: closing_ = true; break;
        case SDL_KEYDOWN: handle_key(event.key); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                pointer_down(PointerPresses::kMouse, {float(event.button.x), float(event.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) pointers_.up(PointerPresses::kMouse);
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, mouse positions in window
            // units. Scaling by the window size brings both to the same units: 0.5 across a window
            // 1280 wide is 640.
            pointer_down(event.tfinger.fingerId, Vec2(event.tfinger.x, event.tfinger.y) * window);
            break;
        case SDL_FINGERUP: pointers_.up(event.tfinger.fingerId); break;
        case SDL_MOUSEMOTION:
            pointers_.move(PointerPresses::kMouse, {float(event.motion.x), float(event.motion.y)}, window_.layout());
            break;
        case SDL_FINGERMOTION:
            pointers_.move(event.tfinger.fingerId, Vec2(event.tfinger.x, event.tfinger.y) * window, window_.layout());
            break;
        case SDL_CONTROLLERDEVICEADDED: open_gamepad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(gamepads_, [&](SDL_GameController* pad) {
                // For a removed device `which` is the joystick's instance id, whereas for an added
                // one it is a device index. The two are not interchangeable, so the pad is found
                // by asking each handle for its id.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != event.cdevice.which) return false;
                SDL_GameControllerClose(pad);
                return true;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN: handle_gamepad_button(event.cbutton); break;
        case SDL_CONTROLLERAXISMOTION: handle_gamepad_axis(event.caxis); break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_WINDOWEVENT:
            // Going to the background and losing the window focus share the steps below; other
            // window events leave the switch here.
            if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) break;
            release_all();
            if (on_focus_lost_) on_focus_lost_(engine_);
            break;
        default: break;
    }
}

void InputRouter::pointer_down(int64_t pointer, Vec2 at) {
    focus_.hide_ring();
    pointers_.down(pointer, at, window_.layout());
}

// Tells the player why a key or gamepad input was not bound; `holder` has it already, if anyone.
void InputRouter::report_refused(BindResult result, const std::string& input_name, std::optional<Action> holder) {
    PlatformServices& services = engine_.services();
    if (result == BindResult::taken && holder)
        services.post_notice(input_name + " is already " + std::string(PlayerSettings::action_name(*holder)));
    else if (result == BindResult::reserved)
        services.post_notice(input_name + " is kept for the menus");
    else if (result == BindResult::needs_button)
        services.post_notice(input_name + " only drives and steers: press a button");
}

// The settings panel asked for a key: Escape gives up, a key another action has or the menus
// need is refused with a notice, anything else is bound.
void InputRouter::bind_awaited_key(SDL_Scancode code) {
    PlayerSettings& settings = engine_.services().settings;
    // The wait ends before the key is looked at, so a refused key ends it too and the player has
    // to ask again. The caller must have checked that `awaiting_key` is set, since an empty
    // optional may not be dereferenced.
    const Action action = *std::exchange(settings.awaiting_key, std::nullopt);
    if (code == SDL_SCANCODE_ESCAPE) return;
    // Called whatever the result: report_refused() posts a notice only for the refusals it knows,
    // and uses the holder only when the key was taken.
    report_refused(settings.bind(action, code), PlayerSettings::key_label(code), settings.action_for_key(code));
}

// The same for a gamepad input: B gives up.
void InputRouter::bind_awaited_pad(int input) {
    PlayerSettings& settings = engine_.services().settings;
    const Action action = *std::exchange(settings.awaiting_pad, std::nullopt);
    if (input == pad_input::kB) return;
    report_refused(settings.pad.bind(action, input), PadBindings::label(input), settings.pad.action_for(input));
}

void InputRouter::handle_key(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    PlayerSettings& settings = engine_.services().settings;
    // First of all, so that keys with a fixed use, such as F11, reach the binding code too while
    // the panel waits. Repeats are left out, or a key still held from before would be taken for
    // the answer.
    if (settings.awaiting_key && !key.repeat) return bind_awaited_key(code);
    if (settings.awaiting_pad && code == SDL_SCANCODE_ESCAPE) return settings.awaiting_pad.reset();
    if (code == SDL_SCANCODE_F11 && !key.repeat) return settings.step(Setting::full_screen, 1);
    if (code == SDL_SCANCODE_F8 && !key.repeat) {
        // Starts from the quality the window is drawing with, not from the stored setting, so a
        // press flips what is on screen.
        const bool low = window_.quality() == RenderQuality::low;
        settings.set(Setting::quality, int(low ? QualitySetting::high : QualitySetting::low));
        std::printf("window: quality %s\n", quality_name(low ? RenderQuality::high : RenderQuality::low));
        return;
    }
    const std::optional<Action> action = settings.action_for_key(code);
    if (action == Action::screenshot && !key.repeat) return act(*action);
    // The focus sees repeats because a held Tab keeps moving it. Past this line repeats are
    // dropped, so a bound action fires once per stroke.
    if (handle_focus_key(key) || key.repeat) return;
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) return back();
    if (action) act(*action);
}

// A one-press action from a key or a gamepad button. While an advert covers the screen only a
// screenshot goes through.
void InputRouter::act(Action action) {
    if (action == Action::screenshot) {
        // Stays set until take_screenshot_request() reads it, so several requests before that make
        // one screenshot.
        screenshot_requested_ = true;
        return;
    }
    if (advert_covers()) return;
    // Handled apart because key_for_action() has no engine key for the autopilot; without this
    // line it would fall through and do nothing.
    if (action == Action::autopilot) return demo_autopilot_.toggle(engine_.services(), engine_.scene_name());
    if (const std::optional<Key> key = key_for_action(action)) engine_.services().press_key(*key);
}

// Escape or B: the advert's close, else the Back button of the dialog in front, else the game's
// back key.
void InputRouter::back() {
    if (advert_covers()) return ads_->back();
    if (focus_.press_back_button(window_.layout())) return;
    engine_.services().press_key(Key::escape);
}

// Held Tab or arrow keys repeat their move; Enter presses once per stroke.
bool InputRouter::handle_focus_key(const SDL_KeyboardEvent& key) {
    const UiLayout layout = window_.layout();
    FocusMove move;
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_TAB:
            focus_.move(key.keysym.mod & KMOD_SHIFT ? FocusMove::previous : FocusMove::next, layout);
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (!key.repeat) focus_.activate(layout);
            // A repeated Enter is also reported as taken, which keeps it from going on to the
            // player's bindings.
            return true;
        default:
            // `move` is set only when arrow_move() returns true, so it must not be read on the
            // path that returns false. While the arrows drive, false lets the key go on to its
            // bound action.
            if (!arrows_move_focus_ || !arrow_move(key.keysym.scancode, move)) return false;
            focus_.move(move, layout);
            return true;
    }
}

// In menus A presses and the d-pad moves the focus whatever they are bound to; B is always back.
void InputRouter::handle_gamepad_button(const SDL_ControllerButtonEvent& button) {
    PlayerSettings& settings = engine_.services().settings;
    // The waiting panel comes first, so A and the d-pad can be offered for binding even in a menu,
    // where they would otherwise work the focus.
    if (settings.awaiting_pad) return bind_awaited_pad(button.button);
    FocusMove move;
    if (arrows_move_focus_ && button.button == SDL_CONTROLLER_BUTTON_A) return focus_.activate(window_.layout());
    if (arrows_move_focus_ && pad_move(button.button, move)) return focus_.move(move, window_.layout());
    // Checked before the bindings, so an action bound to B would not be reached.
    if (button.button == SDL_CONTROLLER_BUTTON_B) return back();
    if (const std::optional<Action> action = settings.pad.action_for(button.button)) act(*action);
}

// A stick or trigger pushed well past the dead zone is what the settings panel waits for.
void InputRouter::handle_gamepad_axis(const SDL_ControllerAxisEvent& axis) {
    constexpr int kBindPush = 20000;
    // 20000 of 32767 is about 0.61 of full travel, so a light touch binds nothing. The value is
    // widened to int before abs() so that -32768 has a positive counterpart.
    if (!engine_.services().settings.awaiting_pad || std::abs(int(axis.value)) < kBindPush) return;
    // The sign picks which half of the axis is bound. This also ends the wait, so the later motion
    // events of the same push do not bind again.
    bind_awaited_pad(pad_input::axis(axis.axis, axis.value > 0));
}

void InputRouter::release_all() {
    pointers_.release_all();
    engine_.services().held_drive = {};
}

KeyDrive held_keys_drive(const PlayerSettings& settings, const Uint8* keys, bool arrows_drive) {
    auto held = [&](SDL_Scancode arrow, Action action) {
        // The comparison covers both sources: the arrow, if it may drive, or the bound key gives
        // 1. Up and Down together therefore give 1 - 1 = 0.
        return (arrows_drive && keys[arrow]) || keys[settings.key_for(action)] ? 1.0f : 0.0f;
    };
    return {held(SDL_SCANCODE_UP, Action::drive_forward) - held(SDL_SCANCODE_DOWN, Action::drive_back),
            held(SDL_SCANCODE_RIGHT, Action::steer_right) - held(SDL_SCANCODE_LEFT, Action::steer_left),
            keys[settings.key_for(Action::handbrake)] != 0};
}

float ramp_key_steer(float current, float wanted, float dt_s) {
    // A negative time step would turn the ramp round and push the steering away from its goal.
    dt_s = std::max(dt_s, 0.0f);
    if (current != 0.0f && wanted * current <= 0.0f) {  // let go, or the other key: back to the middle first
        const float back = kKeySteerBack_per_s * dt_s;
        if (std::abs(current) > back) return current - std::copysign(back, current);
        // The part of the frame not needed to reach the middle is spent building up the other way.
        // From 0.5 with -1 wanted and a 0.1 s frame, centring takes 0.5 / 6 = 0.083 s, and the
        // remaining 0.017 s gives about -0.04.
        dt_s -= std::abs(current) / kKeySteerBack_per_s;
        current = 0.0f;
    }
    const float step = kKeySteer_per_s * dt_s;
    // The clamp to `wanted` stops the step from overshooting; with nothing wanted and the wheel in
    // the middle it gives 0.
    return current < wanted ? std::min(current + step, wanted) : std::max(current - step, wanted);
}

// Written only while a key, stick or trigger is in use and once more when it is let go, so game
// code that drives from on-screen pedals is not overwritten by an idle keyboard.
void InputRouter::update_held_drive() {
    DriveInput drive;
    if (!advert_covers() && (SDL_GetWindowFlags(window_.sdl_window()) & SDL_WINDOW_INPUT_FOCUS)) {
        const PlayerSettings& settings = engine_.services().settings;
        // While no bus is driven and nobody walks the arrows move the button focus; the bound
        // keys (WASD unless rebound) still drive.
        const bool driving = !arrows_move_focus_;
        const KeyDrive keys = held_keys_drive(settings, SDL_GetKeyboardState(nullptr), driving);
        drive.throttle = keys.throttle;
        // Sensitivity speeds the keyboard's build-up of steering and scales the stick.
        const float sensitivity = float(settings.get(Setting::steer_sensitivity)) / 100.0f;
        // Sensitivity stretches the time step, so it governs the return as well as the build-up:
        // at 50, full lock takes 0.8 s and the way back a third of a second. The unscaled step
        // keeps the ramp independent of the game's time scale.
        key_steer_ = ramp_key_steer(key_steer_, keys.wanted_steer, engine_.time().unscaled_dt * sensitivity);
        drive.steer = key_steer_;
        drive.handbrake = keys.handbrake;
        for (SDL_GameController* pad : gamepads_) {
            const PadDrive held = held_pad_drive(settings.pad, pad);
            // Clamped after scaling, as a sensitivity above 100 can pass full lock: 0.8 * 1.5 =
            // 1.2 becomes 1. The pad takes over only when it steers harder than the keyboard's
            // ramped share or an earlier pad.
            drive.steer = stronger(drive.steer, std::clamp(held.steer * sensitivity, -1.0f, 1.0f));
            drive.throttle = stronger(drive.throttle, held.throttle);
            // In menus the hand brake's button (A unless rebound) presses the focused button.
            drive.handbrake = drive.handbrake || (driving && held.handbrake);
        }
    }
    // After a steering key is let go, the ramp can keep `drive.steer` off 0 for some frames, and
    // these still count as in use. The first idle frame after them writes the zero drive that
    // stops the bus steering.
    const bool in_use = drive.throttle != 0.0f || drive.steer != 0.0f || drive.handbrake;
    if (in_use || was_driving_) engine_.services().held_drive = drive;
    was_driving_ = in_use;
}
