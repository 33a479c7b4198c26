#pragma once
// The garage's waiting area: a little pitch beside the first bus with a ball the player kicks
// and spins with two held buttons, and the whole garage running in slow motion.
#include "platform/engine.h"

void build_garage_ball_game(Engine& engine);
