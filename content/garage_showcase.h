#pragma once
// The garage's showcase: per bus a turntable with the bus turning slowly on it and the bus's name
// on screen, all under one root that the garage shows and hides as the player browses.
#include "platform/scene_object.h"

class Engine;

// Bus `bus` (1 to 5) on its turntable at `at`, the root named "Showcase Bus n".
SceneObject& build_showcase(Engine& engine, int bus, Vec3 at);
// The room behind the showcase: the floor with a stripe before the turntables, and a back wall.
void build_garage_room(Engine& engine, float first_x_m, float last_x_m);
