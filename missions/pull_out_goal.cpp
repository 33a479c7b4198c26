#include "missions/pull_out_goal.h"

#include "game/game_keys.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PullOutGoal);

void PullOutGoal::describe(Kind<PullOutGoal>& kind) { kind.wants(Callback::frame); }

// Runs only while shown, from the driver's boarding until the bus is past the car.
void PullOutGoal::on_frame() {
    for (const SceneObject* seat : engine().find_all_by_tag(tags::kSitcar))
        if (object().inverse_transform_point(seat->position()).z > 0.0f) return object().hide();
}
