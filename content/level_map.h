#pragma once
// A top-down map of a level, drawn in software (no GPU): the ground, the road, the roadside
// scenery, every piece as a symbol of its kind's colour pointing its way, the start, and the
// autopilot's route as a line with a dot at each step. A legend names the kinds. North is up.
#include <cstdint>
#include <vector>

#include "content/level_file.h"

struct MapPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom
};

// The level is built in a headless engine of its own, so the map shows exactly what is built.
MapPicture draw_level_map(const LevelPlan& plan);
