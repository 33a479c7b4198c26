/*
 * Registers the kind and lists its two static values by name.
 */
#include "frontend/game_constants.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GameConstants);

void GameConstants::describe(Kind<GameConstants>& kind) {
    kind.shared("enviormentNo", &enviormentNo);
    kind.shared("animalPicked", &animalPicked);
}
