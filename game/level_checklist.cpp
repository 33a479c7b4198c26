/*
 * Turns checklist steps and hazards into the lines the player reads. checklist_progress_text joins
 * the step's text with its count of finished parts, while the hazard warning is built on its own.
 */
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
    // The children still present are the parts not done: 2 left of 4 reads "2 of 4 done". The min
    // keeps the unsigned subtraction below from wrapping when there are more children than
    // part_count.
    const size_t left = std::min(parts->child_count(), step.part_count);
    return std::to_string(step.part_count - left) + " of " + std::to_string(step.part_count) + " done";
}

std::string checklist_progress_text(const ChecklistStep& step, float points_target) {
    const std::string parts = checklist_parts_text(step);
    return checklist_step_text(step, points_target) + (parts.empty() ? "" : ": " + parts);
}

namespace {
// "a", "a and b", "a, b and c".
std::string spoken_list(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return list;
}
}  // namespace

std::string hazard_warning_text(const std::vector<LevelHazard>& hazards) {
    std::vector<std::string> clauses;
    std::vector<std::string> at_once;
    for (const LevelHazard& hazard : hazards) {
        if (hazard.hits_to_fail > 1)
            clauses.push_back(std::to_string(hazard.hits_to_fail) + " " + hazard.name + " hits end the run");
        else
            at_once.push_back(hazard.name);
    }
    // Without an earlier clause this reads "hammers end the run"; after "2 mine hits end the run"
    // it is only "hammers at once", leaning on that clause's verb.
    if (!at_once.empty())
        clauses.push_back(spoken_list(at_once) + (clauses.empty() ? " end the run" : " at once"));
    if (clauses.empty()) return "";
    std::string text = "Watch out: ";
    for (size_t i = 0; i < clauses.size(); ++i) text += (i ? "; " : "") + clauses[i];
    return text;
}
