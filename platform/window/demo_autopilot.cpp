/*
 * Presses the level's start button once its shown time reaches kReadTime_s, counting afresh
 * whenever the button disappears.
 */
#include "platform/window/demo_autopilot.h"

#include "platform/engine.h"

void DemoAutopilot::confirm_start(Engine& engine, float dt_s) {
    if (!armed_ || start_button_.empty()) return;
    SceneObject* button = engine.find_by_name_quiet(start_button_);  // shown objects only
    if (!button) {
        start_shown_s_ = 0.0f;
        return;
    }
    start_shown_s_ += dt_s;
    // A refused press keeps the time, so the next call tries again.
    if (start_shown_s_ < kReadTime_s || !engine.press_button(*button)) return;
    engine.release_button(*button);
    start_shown_s_ = 0.0f;
}
