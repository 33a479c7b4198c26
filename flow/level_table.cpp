/*
 * Holds one fixed row of texts, points target and times for each level and hands out the whole
 * array by reference. Callers index it from zero and must check the range first, because the
 * array's index operator does not.
 */
#include "flow/level_table.h"

const std::array<LevelRow, kLevelCount>& level_table() {
    // Static storage keeps the returned reference and the string views valid for the whole run. In
    // the first row the clock starts at 90 s and three stars need 60 s left, so level 1 must be
    // finished within about 30 s. Star limits fall from left to right in every row.
    static constexpr std::array<LevelRow, kLevelCount> kRows{{
        {"Level 1", "Pick Coins and get 1000 Points ", 1000.0f, 90.0f, 60.0f, 30.0f, 1.0f},
        {"Level 2", "Pick Coins and get 1500 Points ", 1500.0f, 150.0f, 75.0f, 60.0f, 1.0f},
        {"Level 3", "Pick Coins and get 1600 Points ", 1600.0f, 150.0f, 80.0f, 60.0f, 1.0f},
        {"Level 4", "Pick Coins and get 1700 Points ", 1700.0f, 150.0f, 80.0f, 60.0f, 1.0f},
        {"Level 5", "Pick Coins and get 1800 Points ", 1800.0f, 180.0f, 100.0f, 60.0f, 1.0f},
        {"Level 6", "Pick Coins and get 1900 Points ", 1900.0f, 210.0f, 120.0f, 90.0f, 1.0f},
        {"Level 7", "Pick Coins and get 2000 Points ", 2000.0f, 210.0f, 120.0f, 90.0f, 1.0f},
        {"Level 8", "Pick Coins and get 2100 Points ", 2100.0f, 240.0f, 150.0f, 120.0f, 1.0f},
        {"Level 9", "Pick Coins and get 2200 Points ", 2200.0f, 240.0f, 150.0f, 90.0f, 1.0f},
        {"Level 10", "Pick Coins and get 2500 Points ", 2500.0f, 270.0f, 150.0f, 100.0f, 1.0f},
    }};
    return kRows;
}
