/*
 * Registers the marker kind, which has no logic to define.
 */
#include "frontend/game_constant.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GameConstant);
