/*
 * Looks up the scene's level controls by type; callers must handle nullptr.
 */
#include "game/level_control.h"

#include "platform/engine.h"

LevelControl* level_control(Engine& engine) {
    LevelControl* level = engine.find_service<LevelControl>();
    if (!level) log_missing("no level controller in the scene");
    return level;
}
