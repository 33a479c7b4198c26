#include "courses/checkpoint_course.h"

#include "game/shared_values.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CheckpointCourse);

void CheckpointCourse::describe(Kind<CheckpointCourse>& kind) {
    kind.wants(Callback::frame);
    kind.field("clock", &CheckpointCourse::clock);
    kind.field("gates", &CheckpointCourse::gates);
    kind.field("nextMission", &CheckpointCourse::nextMission).may_be_unset();
}

// Runs only while the course is shown: behind an earlier mission it waits with the rest of it.
void CheckpointCourse::on_frame() {
    if (is_game_complete()) return;
    if (!is_clock_started_ && is_game_started()) {
        is_clock_started_ = true;
        if (SceneObject* course_clock = clock.get()) course_clock->show();
    }
    SceneObject* still_to_pass = gates.get();
    if (is_done_ || !still_to_pass || still_to_pass->child_count() > 0) return;
    is_done_ = true;
    if (SceneObject* next = nextMission.get()) next->show();
}
