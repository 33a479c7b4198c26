/*
 * Looks up the levels object by name once, at scene start, and keeps a reference to it.
 */
#include "frontend/level_manager_script.h"

#include "game/game_keys.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LevelManagerScript);

void LevelManagerScript::describe(Kind<LevelManagerScript>& kind) { kind.wants(Callback::scene_start); }

void LevelManagerScript::on_start() { LevelParent = engine().find_by_name(names::kLevels); }
