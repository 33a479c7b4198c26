#include "courses/course_endings.h"

#include "flow/gameplay_script.h"
#include "game/fail_reason.h"

GameplayScript* level_controller() { return engine().find_first<GameplayScript>(); }

void fail_level(const char* reason) {
    FailReason::text = reason;
    GameplayScript* controller = level_controller();
    if (!controller) return;
    controller->HideGameButtons();
    controller->GameFailForAdsCalling();
}

void complete_level() {
    GameplayScript* controller = level_controller();
    if (!controller) return;
    controller->HideGameButtons();
    controller->GameCompleteForAdsCalling();
}
