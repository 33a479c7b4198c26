#pragma once
// A small off-screen window on the main menu, keys put into its event queue as the keyboard
// would (nullptr without a display), and a button pressed by name as a pointer would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/test_support.h"

#include "game/game_keys.h"
#include "platform/window/window_app.h"

inline void push_key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

inline std::unique_ptr<WindowedGame> open_menu_window() {
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.first_scene = scenes::kMainMenu1;
    return WindowedGame::open(options, WindowedGame::Mode::off_screen);
}

// A small off-screen window's options for "Level1" with the --autopilot demo playing.
inline WindowOptions demo_level_options() {
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.first_scene = scenes::kLevel1;
    options.autopilot = true;
    options.autopilot_start_button = names::kObjectiveOk;
    return options;
}

// Presses and releases the named button, then steps one frame.
inline void press(Engine& engine, const std::string& name) {
    SceneObject* button = engine.find_by_name(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(engine.press_button(*button)) << name;
    engine.release_button(*button);
    step_frames(engine, 1);
}
