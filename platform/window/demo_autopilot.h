#pragma once
// The demo key's autopilot (F9). It drives only a running level: the key does nothing until the
// game says a level runs (its objective confirmed), and the autopilot it started stays on through
// the moments the driving controls are down (parked at a mission, on foot) and goes off as soon
// as the level ends or the scene changes, so it never plays behind an ending dialog or carries
// over into the next visit. An autopilot switched on by other means (the runner) is left to it.
//
// Armed (the --autopilot demo), it plays as a player would from the first level it meets: it
// presses the button that starts a level (the objective's OK) once that has been shown for
// kReadTime_s, and it comes on by itself whenever a level runs, until F9 turns it off. So the
// bus never moves behind the objective dialog, and the level clock runs while it drives.
#include <string>
#include <string_view>

#include "platform/services.h"

class Engine;

class DemoAutopilot {
public:
    static constexpr float kReadTime_s = 1.5f;

    void arm(std::string start_button) {
        armed_ = true;
        start_button_ = std::move(start_button);
    }
    void toggle(PlatformServices& services, std::string_view scene) {
        if (on_) {
            armed_ = false;
            return stop(services);
        }
        if (!services.level_running || services.autopilot_on) return;
        services.autopilot_on = true;
        on_ = true;
        scene_ = scene;
    }
    // Once a frame.
    void update(PlatformServices& services, std::string_view scene) {
        if (on_ && (!services.level_running || scene != scene_)) stop(services);
        if (armed_ && !on_) toggle(services, scene);
    }
    // Once a frame while armed: presses the start button once it has been shown for kReadTime_s
    // of `dt_s` steps.
    void confirm_start(Engine& engine, float dt_s);
    bool is_on() const { return on_; }
    bool is_armed() const { return armed_; }

private:
    void stop(PlatformServices& services) {
        services.autopilot_on = false;
        on_ = false;
    }

    bool on_ = false;
    bool armed_ = false;
    std::string scene_;
    std::string start_button_;
    float start_shown_s_ = 0.0f;
};
