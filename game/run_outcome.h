#pragma once
// How a run of a level ended, as the player saw it: which ending, the stars it earned, the time
// left on the level clock and the points.
#include <cstdint>
#include <string>

#include "platform/math.h"

enum class RunEnding : uint8_t {
    none = 0,      // still running when the recording stopped
    complete = 1,  // the complete dialog came up
    failed = 2,    // the fail dialog came up
    left = 3,      // left from the pause menu (Home or Restart)
};

struct RunOutcome {
    RunEnding ending = RunEnding::none;
    int level_number = 0;       // 1 to 10
    int stars = 0;              // 0 to 3, earned by this run (not the best stored)
    float seconds_left = 0.0f;  // on the level clock
    int points = 0;
    Vec3 bus_position{0.0f};    // where the driven bus stood, world metres

    bool operator==(const RunOutcome&) const = default;
};

// The bus may stand this far from where it stood in the recording and still count as the same end.
inline constexpr float kSameEndDistance_m = 1e-4f;

// The same ending, stars, time left and points, with the bus within kSameEndDistance_m.
bool ends_alike(const RunOutcome& a, const RunOutcome& b);

// "level 4 complete, 3 stars, 0 : 31 left, 2400 points" (failed, left, still running alike).
std::string outcome_text(const RunOutcome& outcome);
