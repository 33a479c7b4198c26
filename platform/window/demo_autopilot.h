#pragma once
// The demo key's autopilot (F9). It drives only a running level: the key does nothing until the
// game has put its driving controls up, and the autopilot it started goes off again as soon as
// they go down (the level ended, or it has not started yet after a restart) or the scene
// changes, so it never plays behind a dialog or carries over into the next visit. An autopilot
// switched on by other means (the runner, the --autopilot demo) is left to them.
#include <string>
#include <string_view>

#include "platform/services.h"

class DemoAutopilot {
public:
    void toggle(PlatformServices& services, std::string_view scene) {
        if (on_) return stop(services);
        if (!services.driving_controls_up || services.autopilot_on) return;
        services.autopilot_on = true;
        on_ = true;
        scene_ = scene;
    }
    // Once a frame.
    void update(PlatformServices& services, std::string_view scene) {
        if (on_ && (!services.driving_controls_up || scene != scene_)) stop(services);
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
