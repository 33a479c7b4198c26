/*
 * Adds up the physics time that passes between calls while the level is under way.
 */
#include "game/running_time.h"

#include "game/level_control.h"
#include "platform/engine.h"

bool RunningTime::advance(Engine& engine) {
    const double now_s = engine.time().physics_time;
    // The first call has no earlier reading, so it counts nothing.
    const double stepped_s = physics_seen_s_ < 0.0 ? 0.0 : now_s - physics_seen_s_;
    physics_seen_s_ = now_s;
    const LevelControl* level = engine.find_service<LevelControl>();
    const bool is_under_way = level && level->is_running() && !level->is_over();
    // Testing the previous state too keeps the steps of the ending frame.
    if (is_under_way || was_under_way_) seconds_ += static_cast<float>(stepped_s);
    was_under_way_ = is_under_way;
    return is_under_way;
}
