#pragma once
// The demo key's autopilot (F9). It drives only a running level: the key does nothing until the
// game says a level runs (its objective confirmed), and the autopilot it started stays on through
// the moments the driving controls are down (parked at a mission, on foot) and goes off as soon
// as the level ends or the scene changes, so it never plays behind an ending dialog or carries
// over into the next visit. An autopilot switched on by other means (the runner, the --autopilot
// demo) is left to them.
#include <string>
#include <string_view>

#include "platform/services.h"

class DemoAutopilot {
public:
    void toggle(PlatformServices& services, std::string_view scene) {
        if (on_) return stop(services);
        if (!services.level_running || services.autopilot_on) return;
        services.autopilot_on = true;
        on_ = true;
        scene_ = scene;
    }
    // Once a frame.
    void update(PlatformServices& services, std::string_view scene) {
        if (on_ && (!services.level_running || scene != scene_)) stop(services);
    }
    bool is_on() const { return on_; }

private:
    void stop(PlatformServices& services) {
        services.autopilot_on = false;
        on_ = false;
    }

    bool on_ = false;
    std::string scene_;
};
