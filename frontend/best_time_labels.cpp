/*
 * Goes through the labels at scene start and gives each the best run of its level, hiding the
 * label's object where the store has none.
 */
#include "frontend/best_time_labels.h"

#include <string>

#include "game/best_run.h"
#include "game/clock_text.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BestTimeLabels);

void BestTimeLabels::describe(Kind<BestTimeLabels>& kind) {
    kind.wants(Callback::scene_start);
    kind.field("Labels", &BestTimeLabels::Labels);
}

namespace {
std::string best_time_text(float seconds_left) { return "Best " + minute_seconds_text(seconds_left) + " left"; }
}  // namespace

void BestTimeLabels::on_start() {
    for (size_t index = 0; index < Labels.size(); ++index) {
        UiText* label = Labels[index].get();
        if (!label) continue;
        // Levels count from 1, so entry 0 asks for level 1; an unset entry is skipped without
        // shifting the others.
        const auto best = best_run_of_level(engine().store(), static_cast<int>(index) + 1);
        label->text = best ? best_time_text(best->seconds_left) : "";
        label->object().set_shown(best.has_value());
    }
}
