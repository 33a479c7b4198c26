#pragma once
// The level's checklist on screen: the numbered steps under the objective on the objective dialog,
// and, once the level runs, a small list beside the minimap that ticks each step off as it is done
// and marks the one under way. The steps come from the level root's LevelChecklist, which the
// controller builds while the scene starts, so both lists are filled on the first frame.
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/components.h"

class GameplayScript;
class LevelChecklist;
struct ChecklistStep;

class LevelChecklistScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "LevelChecklistScript";
    static void describe(Kind<LevelChecklistScript>& kind);
    void on_frame() override;

    // Filled in by the scene content.
    Ref<UiText> DialogSteps;   // on the objective dialog
    Ref<UiText> DialogHazards; // on the objective dialog: what ends the run
    // The dialog's objective line and its target row: on a level with no points finish they say
    // what the level asks instead of a points target nothing checks.
    Ref<UiText> DialogObjective;
    Ref<UiText> DialogTargetLabel;
    Ref<UiText> DialogTarget;
    Ref<> HudList;             // shown with the driving controls (not over the walking stick)
    std::vector<Ref<UiText>> HudRows;   // one per step, the rest left empty
    std::vector<Ref<UiImage>> HudTicks; // beside each row
    Ref<UiText> FailStep;      // on the fail dialog: the step the player had not done yet

    // Which steps are done, as the HUD last showed them.
    const std::vector<bool>& done() const { return done_; }

private:
    void fill_texts(const LevelChecklist& checklist);
    void word_objective_without_points();
    void follow_progress(const LevelChecklist& checklist);
    void show_row(size_t i, const ChecklistStep& step, bool under_way);
    bool is_level_won();
    void say_step_left_undone(const LevelChecklist& checklist);

    bool looked_ = false;
    Ref<LevelChecklist> checklist_;
    Ref<GameplayScript> controller_;
    Ref<UiText> banner_;  // the "Level Complete!" banner of a timed ending
    std::vector<bool> seen_;  // each step's marker has been shown
    std::vector<bool> done_;
    // What each HUD row was last written from; a step whose parts are gone counts no parts.
    static constexpr size_t kNoParts = std::numeric_limits<size_t>::max();
    struct RowState {
        bool done = false;
        bool under_way = false;
        size_t parts_left = kNoParts;
        float points_target = 0.0f;
        bool operator==(const RowState&) const = default;
    };
    std::vector<std::optional<RowState>> rows_shown_;
    bool fail_step_written_ = false;
};
