/*
 * Fails the level with the left-course reason when an object tagged as the player enters this
 * trigger, and does nothing once play is over or when there is no level control.
 */
#include "courses/stunt_fail_script.h"

#include "game/game_keys.h"
#include "game/level_control.h"
#include "platform/engine.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(StuntFailScript);

void StuntFailScript::describe(Kind<StuntFailScript>& kind) { kind.wants(Callback::trigger); }

void StuntFailScript::on_trigger_enter(Collider& other) {
    if (engine().services().play_over) return;  // nothing counts once the level has ended
    if (other.object().tag() == tags::kPlayer) {
        if (LevelControl* level = level_control(engine())) level->fail(FailReason::left_course);
    }
}
