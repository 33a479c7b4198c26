#include "game/level_checklist.h"

#include <algorithm>

#include "platform/math.h"

std::string checklist_step_text(const ChecklistStep& step, float points_target) {
    if (!step.names_points_target) return step.text;
    return step.text + " with " + std::to_string(truncate_for_display(points_target)) + " points";
}

std::string checklist_parts_text(const ChecklistStep& step) {
    const SceneObject* parts = step.parts.get();
    if (!parts || step.part_count == 0) return "";
    const size_t left = std::min(parts->child_count(), step.part_count);
    return std::to_string(step.part_count - left) + " of " + std::to_string(step.part_count) + " done";
}

std::string checklist_progress_text(const ChecklistStep& step, float points_target) {
    const std::string parts = checklist_parts_text(step);
    return checklist_step_text(step, points_target) + (parts.empty() ? "" : ": " + parts);
}
