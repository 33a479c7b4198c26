#pragma once
// What a level asks of the player, one step per goal in the order the level file gives its
// missions, for the objective dialog's list and the HUD's list that ticks the steps off. Each
// mission piece adds its steps when it is built; the level root carries the list.
//
// A step is done once its `marker` (shown while the step is under way) has been shown and is gone
// again, once `finished_by` (what the step leads on to) shows, or when the level is complete.
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/scene_object.h"

// A kind of thing on the level that ends the run, as the objective dialog warns of it.
struct LevelHazard {
    std::string name;      // as the warning says it: "hammers", or "mine" for one that takes hits
    int hits_to_fail = 1;  // more than one: "2 mine hits end the run"
};

struct ChecklistStep {
    std::string text;
    Ref<> marker;
    Ref<> finished_by;
    bool names_points_target = false;  // the text goes on with the level's points target
    // A line only the objective dialog shows under the step, where there is room to say the rules
    // a player must know before starting (a course clock's start and what each gate adds).
    std::string dialog_note;
    // A step of several like parts (a course's gates): the parts are `parts`' children, and each
    // leaves it once done, so the HUD can say how many of `part_count` are done.
    Ref<> parts;
    size_t part_count = 0;
};

class LevelChecklist final : public Component {
public:
    std::vector<ChecklistStep> steps;
    // What ends a run on this level, in the order the level file first lays each kind ("2 mine
    // hits end the run", "hammers"), for the objective dialog's warning line.
    std::vector<LevelHazard> hazards;
};

// The step's line as the player reads it: "Reach the finish with 1700 points" when it names the
// level's points target (shown as a whole number).
std::string checklist_step_text(const ChecklistStep& step, float points_target);
// How many of the step's parts are done: "2 of 4 done", or nothing for a step of one part.
std::string checklist_parts_text(const ChecklistStep& step);
// A step not yet done as the player reads it: its line, then its parts done when it has several
// ("Drive through the 4 green gates: 2 of 4 done").
std::string checklist_progress_text(const ChecklistStep& step, float points_target);
// The objective dialog's warning line: "Watch out: 2 mine hits end the run; hammers and water at
// once", "Watch out: hammers end the run", or nothing for a level with no hazards.
std::string hazard_warning_text(const std::vector<LevelHazard>& hazards);
