#include "game/run_outcome.h"

#include "game/clock_text.h"

namespace {
const char* ending_word(RunEnding ending) {
    switch (ending) {
        case RunEnding::complete: return "complete";
        case RunEnding::failed: return "failed";
        case RunEnding::left: return "left";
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
