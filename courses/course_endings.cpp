/*
 * Ends a level by looking up the level controller afresh on each call, hiding the buttons and
 * starting the matching ending; with no controller, neither ending starts.
 */
#include "courses/course_endings.h"

#include "flow/gameplay_script.h"
#include "game/fail_reason.h"

GameplayScript* level_controller(Engine& engine) { return engine.find_first<GameplayScript>(); }

void fail_level(Engine& engine, const char* reason) {
    // Stored before the lookup, so the reason is set even when no controller is found.
    FailReason::text = reason;
    GameplayScript* controller = level_controller(engine);
    if (!controller) return;
    controller->HideGameButtons();
    controller->GameFailForAdsCalling();
}

void complete_level(Engine& engine) {
    GameplayScript* controller = level_controller(engine);
    if (!controller) return;
    controller->HideGameButtons();
    controller->GameCompleteForAdsCalling();
}
