#include "game/level_checklist.h"

#include "platform/math.h"

std::string checklist_step_text(const ChecklistStep& step, float points_target) {
    if (!step.names_points_target) return step.text;
    return step.text + " with " + std::to_string(truncate_for_display(points_target)) + " points";
}
