#include "missions/pull_out_goal.h"

#include "game/game_keys.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PullOutGoal);

void PullOutGoal::describe(Kind<PullOutGoal>& kind) { kind.wants(Callback::trigger); }

void PullOutGoal::on_trigger_enter(Collider& other) {
    if (other.object().tag() == tags::kSitcar) object().hide();
}
