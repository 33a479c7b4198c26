#include "courses/course_endings.h"

#include "game/fail_reason.h"
#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"

namespace {
// Both steps on the scene's level controller, or one logged line when it has none.
void end_level(Engine& engine, const char* ending) {
    Behaviour* controller = engine.find_first_of_kind(kinds::kGameplayScript);
    if (!controller) {
        log_missing(std::string("no shown object carries ") + kinds::kGameplayScript);
        return;
    }
    run_on_first(engine, kinds::kGameplayScript, "HideGameButtons");
    run_on_first(engine, kinds::kGameplayScript, ending);
}
}  // namespace

void fail_level(Engine& engine, const char* reason) {
    if (FailReason::text.empty()) FailReason::text = reason;  // the first failure is the one the player met
    end_level(engine, "GameFailForAdsCalling");
}

void complete_level(Engine& engine) { end_level(engine, "GameCompleteForAdsCalling"); }
