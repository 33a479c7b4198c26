#pragma once
// What guides a player through a level: the minimap in the top left corner (the road, the goals'
// marks and the bus as its map pointer), the arrow under the clock that points to the next goal,
// and the hint line that says what to do there.
#include "platform/engine.h"

void build_guidance(Engine& engine, SceneObject& canvas);
