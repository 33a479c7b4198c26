#include "game/fail_reason.h"

const char* fail_reason_text(FailReason why) {
    switch (why) {
        case FailReason::none: return "";
        case FailReason::time_up: return "Time is up!";
        // The level clock may still be running: the dialog names the clock that ran out.
        case FailReason::course_time_up: return "The course clock ran out!";
        case FailReason::mine: return "A mine blew up the bus";
        case FailReason::hammer: return "A hammer hit the bus";
        case FailReason::water: return "The bus drove into the water";
        case FailReason::left_course: return "The bus left the course";
        case FailReason::points_short: return "Not enough points at the finish";
    }
    return "";
}
