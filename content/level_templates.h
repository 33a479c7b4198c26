#pragma once
// The ten level templates of the gameplay scene and where the bus starts in each. A template is
// open ground with a road along the level's route and scenery beside it; a level's mission pieces
// are added to its root by the builder in level_templates.cpp.
#include <vector>

#include "platform/engine.h"

inline constexpr float kLevelRoadWidth_m = 12.0f;

// Entry i is the content of level index i (root object "Level i+1").
std::vector<Template> level_templates();
// The points the road of level index `level_index` runs through, in driving order, on the ground.
const std::vector<Vec3>& level_route(int level_index);
// Per level index: the bus container's start position (on the road, just past the route's first
// point) and its start Euler angles in degrees (facing along the first stretch of road).
std::vector<Vec3> level_start_positions();
std::vector<Vec3> level_start_rotations();
