/*
 * Moves a course on by one checkpoint each time an object tagged kSitcar enters the trigger. The
 * shared counter is an index into the children of "checkpoints" and stands at 0 between passes. A
 * pass adds time, shows the following child, then detaches the passed one, so the child just shown
 * becomes child 0. CheckpointCourse notices the pass by the drop in the child count.
 */
#include "courses/check_point_script.h"

#include "courses/time_lord.h"
#include "courses/time_trial_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CheckPointScript);

void CheckPointScript::describe(Kind<CheckPointScript>& kind) {
    kind.wants(Callback::scene_start | Callback::trigger);
    kind.op("enableNextCheckPoint", &CheckPointScript::enableNextCheckPoint);
    kind.shared("checkpointcount", &checkpointcount);
}

void CheckPointScript::on_start() {
    checkpointcount = 0;
    checkpointParent = engine().find_by_name(names::kCheckpoints);
    log_debug(print_shared(checkpointParent));
    if (SceneObject* parent = checkpointParent.get())
        if (SceneObject* first = parent->child(static_cast<size_t>(checkpointcount))) first->show();
}

void CheckPointScript::on_trigger_enter(Collider& other) {
    if (engine().services().play_over) return;  // nothing counts once the level has ended
    if (other.object().tag() != tags::kSitcar) return;
    TimeTrialScript::currenttime += kBonus_s;
    ++checkpointcount;
    // Must run before the detach below, while the passed checkpoint still fills slot 0. With
    // children A, B, C the count goes to 1, B is shown, and the count returns to 0.
    enableNextCheckPoint();
    if (SceneObject* checkpoint = object().parent()) {
        checkpoint->hide();
        checkpoint->set_parent(nullptr, true);
    }
    if (TimeLord* recorder = engine().find_first_quiet<TimeLord>()) recorder->ClearTargetMovements();
}

void CheckPointScript::enableNextCheckPoint() {
    SceneObject* parent = checkpointParent.get();
    if (!parent) {
        log_error("CheckPointScript: \"checkpoints\" is gone; no checkpoint shown");
    } else if (parent->child_count() != 1) {
        if (SceneObject* next = parent->child(static_cast<size_t>(checkpointcount))) next->show();
    }
    --checkpointcount;
}
