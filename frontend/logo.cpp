/*
 * Registers one operation, `next`, which asks the engine for the `kMainMenu1` scene.
 */
#include "frontend/logo.h"

#include "game/game_keys.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(logo);

void logo::describe(Kind<logo>& kind) { kind.op("next", &logo::next); }

void logo::next() { engine().load_scene(scenes::kMainMenu1); }
