#pragma once
// Holding a bus still at a level's end or in a parking bay, and letting it drive again.
#include "platform/scene_object.h"

// Makes the first rigid body under `bus` kinematic (frozen) or dynamic again. A bus without one
// logs one line when it is frozen; the release that follows skips it quietly.
void set_bus_frozen(SceneObject& bus, bool frozen);
