/*
 * Describes how a run ended in one line of text, and decides whether two runs ended the same way.
 */
#include "game/run_outcome.h"

#include "game/clock_text.h"

namespace {
const char* ending_word(RunEnding ending) {
    switch (ending) {
        case RunEnding::complete: return "complete";
        case RunEnding::failed: return "failed";
        case RunEnding::left: return "left";
        // Leaves the switch for the shared "unfinished" below, which also covers a value outside
        // the list.
        case RunEnding::none: break;
    }
    return "unfinished";
}
}  // namespace

std::string outcome_text(const RunOutcome& outcome) {
    return "level " + std::to_string(outcome.level_number) + " " + ending_word(outcome.ending) + ", " +
           std::to_string(outcome.stars) + (outcome.stars == 1 ? " star, " : " stars, ") +
           minute_seconds_text(outcome.seconds_left) + " left, " + std::to_string(outcome.points) + " points";
}

bool ends_alike(const RunOutcome& a, const RunOutcome& b) {
    return a.ending == b.ending && a.level_number == b.level_number && a.stars == b.stars &&
           a.seconds_left == b.seconds_left && a.points == b.points &&
           glm::distance(a.bus_position, b.bus_position) <= kSameEndDistance_m;
}
