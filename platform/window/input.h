#pragma once
// Turns SDL events into the game's input. Mouse and each finger press the topmost button under
// them and release that same button when they lift (so hold-to-drive buttons work with several
// fingers at once); keys and gamepad buttons become the frame's key presses; the held keys, the
// stick and the triggers become the held driving input. While an advert covers the screen it
// gets every press and the game gets none.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/scene_object.h"
#include "platform/services.h"

class Engine;
class GameWindow;
class HouseAds;

class InputRouter {
public:
    InputRouter(Engine& engine, GameWindow& window, HouseAds* ads, std::function<void(Engine&)> on_focus_lost);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Before the engine steps: every waiting event, then the held driving input.
    void poll();
    bool is_closing() const { return closing_; }
    // F12 asked for a screenshot this frame; reading it clears it.
    bool take_screenshot_request();

private:
    static constexpr int64_t kMousePointer = -1;

    void handle(const SDL_Event& event);
    void handle_key(const SDL_KeyboardEvent& key);
    void handle_gamepad_button(const SDL_ControllerButtonEvent& button);
    void pointer_down(int64_t pointer, Vec2 at);
    void pointer_up(int64_t pointer);
    void release_all();
    void update_held_drive();
    void open_gamepad(int device_index);
    bool advert_covers() const;

    Engine& engine_;
    GameWindow& window_;
    HouseAds* ads_;
    std::function<void(Engine&)> on_focus_lost_;
    std::map<int64_t, Ref<>> held_buttons_;  // pointer (mouse or finger) -> the button it pressed
    std::vector<SDL_GameController*> gamepads_;
    bool was_driving_ = false;  // keys, stick or triggers moved the bus last frame
    bool closing_ = false;
    bool screenshot_requested_ = false;
};

// The engine key for a key on the keyboard or a phone's back key, if it is one the game uses.
bool key_for_scancode(SDL_Scancode scancode, Key& key);
