#include "game/running_time.h"

#include "game/level_control.h"
#include "platform/engine.h"

bool RunningTime::advance(Engine& engine) {
    const LevelControl* level = engine.find_service<LevelControl>();
    if (!level || !level->is_running() || level->is_over()) return false;
    seconds_ += engine.time().dt;
    return true;
}
