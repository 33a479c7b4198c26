#include "courses/stunt_fail_script.h"

#include "courses/course_endings.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(StuntFailScript);

void StuntFailScript::describe(Kind<StuntFailScript>& kind) { kind.wants(Callback::trigger); }

void StuntFailScript::on_trigger_enter(Collider& other) {
    if (engine().services().play_over) return;  // nothing counts once the level has ended
    if (other.object().tag() == tags::kPlayer) fail_level(engine(), "The bus left the course");
}
