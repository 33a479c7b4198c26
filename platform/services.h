#pragma once
// What the game asks of the device beyond the scene: opening a store page, quitting, and the keys
// and held driving input of this frame.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/player_settings.h"

enum class Key { escape, camera, reset, handbrake, police_light, pause, autopilot, count };

struct DriveInput {
    float throttle = 0.0f;  // -1 full reverse/brake .. 1 full throttle
    float steer = 0.0f;     // -1 left .. 1 right
    bool handbrake = false;
    bool stop = false;      // brakes on until standing and kept on; never engages reverse
};

class PlatformServices {
public:
    // Only the two store-link schemes the game builds are handed on; anything else is refused
    // with one error line. The opener gets the address as one argument, never through a shell.
    void open_address(std::string_view address);
    void quit() { quit_requested_ = true; }
    bool is_quit_requested() const { return quit_requested_; }

    // Set by the window (or the runner) before the frame; read by game code during it.
    bool key_went_down(Key key) const { return keys_down_[static_cast<int>(key)]; }
    void press_key(Key key) { keys_down_[static_cast<int>(key)] = true; }
    void clear_keys() { keys_down_ = {}; }
    // The keys that went down, bit k for Key k (a recorded run puts them back with set_keys).
    uint32_t keys_mask() const {
        uint32_t mask = 0;
        for (size_t k = 0; k < keys_down_.size(); ++k) mask |= keys_down_[k] ? 1u << k : 0u;
        return mask;
    }
    void set_keys(uint32_t mask) {
        for (size_t k = 0; k < keys_down_.size(); ++k) keys_down_[k] = (mask >> k) & 1u;
    }

    DriveInput held_drive;       // keyboard, gamepad or runner `drive`
    PlayerSettings settings;     // read from the store when the engine opens it
    bool autopilot_on = false;   // runner `autopilot` or the demo key
    // Set by the game while its driving controls are up; the window then gives the arrow keys
    // to driving rather than to the button focus. Cleared when a scene unloads.
    bool driving_controls_up = false;
    // Set by the game from the objective's confirmation until the level ends, through every
    // moment its driving controls are down (parked at a mission, on foot). Cleared when a scene
    // unloads.
    bool level_running = false;
    // Set by the game once play has ended, won or lost: the driven vehicle brakes to a stop and
    // stays there, and nothing more is picked up. Cleared when a scene unloads.
    bool play_over = false;
    // Set by the vehicle kit while the driver of the driven vehicle is out on foot; the window
    // then gives the arrow keys to walking. Cleared when a scene unloads.
    bool on_foot = false;
    // The speed of the vehicle being driven, published by the game each frame; the engine hum's
    // pitch follows it. Cleared when a scene unloads.
    float driven_speed_mps = 0.0f;

    // Set by the game when the player asks to watch the run just played; the window shows it
    // after the frame and clears it (a headless run has nothing to show it on).
    bool watch_last_run = false;

    // Defaults to running xdg-open; tests and the runner record instead.
    std::function<void(const std::string&)> opener;
    std::string last_opened;

    // Collects openers that have finished; one that failed (no app on this computer takes store
    // links) leaves a notice for the player. The window calls it once a frame.
    void poll_openers();
    // A short line for the player ("Screenshot saved"), shown for a moment by the window; taking
    // it clears it.
    void post_notice(std::string text) { notice_ = std::move(text); }
    std::string take_notice() { return std::exchange(notice_, {}); }

private:
    bool quit_requested_ = false;
    std::string notice_;
    std::array<bool, static_cast<int>(Key::count)> keys_down_{};
};
