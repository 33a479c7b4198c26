#include "courses/time_lord.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TimeLord);

void TimeLord::describe(Kind<TimeLord>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.op("startReverse", &TimeLord::startReverse);
    kind.op("ClearTargetMovements", &TimeLord::ClearTargetMovements);
    kind.field("recordMoment", &TimeLord::recordMoment);
    kind.field("target", &TimeLord::target);
    kind.field("targetMovements", &TimeLord::targetMovements);
    kind.field("targetrotation", &TimeLord::targetrotation);
    kind.field("rewindButton", &TimeLord::rewindButton);
    kind.field("rewindingSign", &TimeLord::rewindingSign);
}

void TimeLord::on_start() { recordMoment = true; }

void TimeLord::on_frame() {
    if (recordMoment) RecordTargetsMovementForSeconds(target);
}

void TimeLord::RecordTargetsMovementForSeconds(const Ref<>& recorded) {
    if (!recordMoment) return;
    const SceneObject* object = recorded.get();
    if (!object) return;
    targetMovements.push_back(object->position());
    targetrotation.push_back(object->euler_deg());
}

void TimeLord::startReverse() {
    if (!target) log_missing("TimeLord.target is not set");
    start(ReverseTime(target, targetMovements, targetrotation));
}

void TimeLord::ClearTargetMovements() {
    targetMovements.clear();
    targetrotation.clear();
}

// The first step runs inside startReverse; each later one once a frame, after the per-frame
// steps. With N samples it shows reversed entries 0, 3, 6... and ends in the frame after the last.
Routine TimeLord::ReverseTime(Ref<> moved, std::vector<Vec3>& movements, std::vector<Vec3>& rotations) {
    recordMoment = false;
    set_rewinding_shown(true);
    std::reverse(movements.begin(), movements.end());
    std::reverse(rotations.begin(), rotations.end());
    // A checkpoint passed during the rewind empties the lists; the next step then ends it.
    for (size_t i = 0; i < movements.size(); i += kSamplesPerFrame) {
        if (SceneObject* object = moved.get()) {
            object->set_position(movements[i]);
            object->set_euler_deg(rotations[i]);
        }
        co_await wait_frame();
    }
    ClearTargetMovements();
    recordMoment = true;
    set_rewinding_shown(false);
}

void TimeLord::set_rewinding_shown(bool rewinding) {
    rewinding_ = rewinding;
    if (UiButton* button = rewindButton.get()) button->interactable = !rewinding;
    if (SceneObject* sign = rewindingSign.get()) sign->set_shown(rewinding);
}
