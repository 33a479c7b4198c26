/*
 * Cuts to whole seconds first, then splits: 125.7 becomes 125, which is 2 minutes and 5 seconds,
 * "2 : 05".
 */
#include "game/clock_text.h"

#include <cstdint>

#include "platform/math.h"

std::string minute_seconds_text(float time_s) {
    const int32_t t = truncate_for_display(time_s);
    const int32_t minutes = t / 60;
    const int32_t seconds = t % 60;  // takes the sign of t
    return std::to_string(minutes) + (seconds > 9 ? " : " : " : 0") + std::to_string(seconds);
}
