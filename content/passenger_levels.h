#pragma once
// The passenger levels: drive to a stop, park in its bay, let a passenger on, drive on to the
// terminal and park there. Level indices 0 and 1 ("Level 1", "Level 2") are passenger levels.
// The level template lays road and scenery along the route below and then adds the missions.
#include <vector>

#include "platform/engine.h"

bool is_passenger_level(int level_index);
// The points the road runs through, in driving order, on the ground; empty for other levels.
const std::vector<Vec3>& passenger_level_route(int level_index);
// Adds the stop bay, the terminal bay and the autopilot's route to the level's root.
void add_passenger_missions(Engine& engine, SceneObject& level_root, int level_index);
