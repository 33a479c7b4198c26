/*
 * Handles the environment screen's two buttons, each of which loads another scene; a choice is
 * recorded first.
 */
#include "frontend/environment_handler.h"

#include "game/game_keys.h"
#include "frontend/game_constants.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(EnvironmentHandler);

void EnvironmentHandler::describe(Kind<EnvironmentHandler>& kind) {
    kind.op("EnvironmentButtonClicked", &EnvironmentHandler::EnvironmentButtonClicked);
    kind.op("BackButtonClicked", &EnvironmentHandler::BackButtonClicked);
}

void EnvironmentHandler::EnvironmentButtonClicked(int index) {
    // Held in a static, so the value survives the scene change. The index is stored as passed.
    GameConstants::enviormentNo = index;
    engine().load_scene(scenes::kBusSelection);
}

void EnvironmentHandler::BackButtonClicked() { engine().load_scene(scenes::kMainMenu); }
