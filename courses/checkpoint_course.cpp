#include "courses/checkpoint_course.h"

#include "game/game_keys.h"
#include "game/level_control.h"
#include "platform/components.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CheckpointCourse);

void CheckpointCourse::describe(Kind<CheckpointCourse>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("clock", &CheckpointCourse::clock);
    kind.field("gates", &CheckpointCourse::gates);
    kind.field("nextMission", &CheckpointCourse::nextMission).may_be_unset();
    kind.field("popUp", &CheckpointCourse::popUp).may_be_unset();
}

void CheckpointCourse::on_start() {
    if (const SceneObject* still_to_pass = gates.get()) gates_left_ = still_to_pass->child_count();
}

// Runs only while the course is shown: behind an earlier mission it waits with the rest of it.
// The pop-up counts game time, so it holds still through a pause.
void CheckpointCourse::on_frame() {
    if (pop_up_left_s_ > 0.0f) {
        pop_up_left_s_ -= engine().time().dt;
        if (pop_up_left_s_ <= 0.0f) set_pop_up(false);
    }
    const LevelControl* level = engine().find_service<LevelControl>();
    if (!level || level->is_over()) return;
    if (!is_clock_started_ && level->is_running()) {
        is_clock_started_ = true;
        if (SceneObject* course_clock = clock.get()) course_clock->show();
    }
    const SceneObject* still_to_pass = gates.get();
    if (!still_to_pass) return;
    if (still_to_pass->child_count() < gates_left_) {  // a gate was passed: 15 s more on the clock
        pop_up_left_s_ = kPopUpShown_s;
        set_pop_up(true);
    }
    gates_left_ = still_to_pass->child_count();
    if (is_done_ || gates_left_ > 0) return;
    is_done_ = true;
    if (SceneObject* next = nextMission.get()) next->show();
}

void CheckpointCourse::set_pop_up(bool shown) {
    SceneObject* object = popUp.get();
    if (Animator* animator = object ? object->get<Animator>() : nullptr) animator->set_bool(anim_flags::kIsCoin, shown);
}
