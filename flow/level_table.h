#pragma once
// The ten levels: what the level controller applies at scene start for each level index.
#include <array>
#include <string_view>

#include "game/game_keys.h"

struct LevelRow {
    std::string_view title;      // shown in the level title text
    std::string_view objective;  // the objective sentence, ending in one blank
    float coins_target;          // points needed at a points finish line
    float level_time_s;          // the clock's starting value
    // Star thresholds: seconds still on the clock at completion needed for 3, 2 and 1 stars.
    float star1_s;
    float star2_s;
    float star3_s;
};

// Row i is level index i ("Level 1" is index 0).
const std::array<LevelRow, kLevelCount>& level_table();
