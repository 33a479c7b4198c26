#include "flow/level_checklist_script.h"

#include <algorithm>
#include <string>

#include "flow/gameplay_script.h"
#include "game/game_keys.h"
#include "game/level_checklist.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LevelChecklistScript);

namespace {
constexpr Colour kDoneColour{0.55f, 0.6f, 0.68f, 1.0f};
constexpr Colour kUnderWayColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Colour kLaterColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour kTickColour{0.2f, 0.72f, 0.3f, 1.0f};
}  // namespace

void LevelChecklistScript::describe(Kind<LevelChecklistScript>& kind) {
    kind.wants(Callback::frame);
    kind.field("DialogSteps", &LevelChecklistScript::DialogSteps);
    kind.field("DialogHazards", &LevelChecklistScript::DialogHazards);
    kind.field("HudList", &LevelChecklistScript::HudList);
    kind.field("FailStep", &LevelChecklistScript::FailStep);
}

void LevelChecklistScript::fill_texts(const LevelChecklist& checklist) {
    std::string lines;
    for (size_t i = 0; i < checklist.steps.size(); ++i) {
        const std::string text = checklist_step_text(checklist.steps[i], GameplayScript::CoinsTarget);
        lines += (i ? "\n" : "") + std::to_string(i + 1) + "  " + text;
        if (!checklist.steps[i].dialog_note.empty()) lines += "\n     " + checklist.steps[i].dialog_note;
        if (i < HudRows.size())
            if (UiText* row = HudRows[i].get()) row->text = text;
    }
    // A row's text sits in the row's strip; a row with no step goes with its strip.
    for (size_t i = checklist.steps.size(); i < HudRows.size(); ++i)
        if (UiText* row = HudRows[i].get(); row && row->object().parent()) row->object().parent()->hide();
    if (UiText* dialog = DialogSteps.get()) dialog->text = lines;
    if (UiText* warning = DialogHazards.get()) warning->text = hazard_warning_text(checklist.hazards);
    const bool asks_for_points = std::any_of(checklist.steps.begin(), checklist.steps.end(),
                                             [](const ChecklistStep& step) { return step.names_points_target; });
    if (!checklist.steps.empty() && !asks_for_points) word_objective_without_points();
    seen_.assign(checklist.steps.size(), false);
    done_.assign(checklist.steps.size(), false);
    rows_shown_.assign(checklist.steps.size(), std::nullopt);
}

// The level table's objective asks for points, but only a points finish line checks them: a level
// without one is won by its steps, and its coins only add to the reward.
void LevelChecklistScript::word_objective_without_points() {
    if (UiText* objective = DialogObjective.get()) objective->text = "Finish the steps before the time runs out";
    if (UiText* label = DialogTargetLabel.get()) label->text = "Coins:";
    if (UiText* target = DialogTarget.get()) target->text = "bonus points";
}

// The complete dialog, or the banner of a timed successful ending, is up. Both are found once.
bool LevelChecklistScript::is_level_won() {
    if (!controller_) controller_ = engine().find_first_quiet<GameplayScript>();
    if (!banner_)
        if (const SceneObject* banner = engine().find_by_name_quiet(names::kLevelEnd)) banner_ = banner->get<UiText>();
    const GameplayScript* controller = controller_.get();
    if (controller && controller->GameCompleteDialog && controller->GameCompleteDialog->is_shown()) return true;
    const UiText* banner = banner_.get();
    return banner && banner->is_enabled();
}

void LevelChecklistScript::follow_progress(const LevelChecklist& checklist) {
    const bool won = is_level_won();
    bool under_way_marked = false;
    for (size_t i = 0; i < checklist.steps.size(); ++i) {
        const ChecklistStep& step = checklist.steps[i];
        const SceneObject* marker = step.marker.get();
        const bool marker_shown = marker && marker->is_shown();
        seen_[i] = seen_[i] || marker_shown;
        const SceneObject* next = step.finished_by.get();
        done_[i] = done_[i] || won || (seen_[i] && !marker_shown) || (next && next->is_shown());
        const bool under_way = !done_[i] && !under_way_marked;
        under_way_marked = under_way_marked || under_way;
        if (i < HudRows.size()) show_row(i, step, under_way);
    }
}

// The row's text and colours are made again only when what they say changed: most frames nothing
// did, and the text is built of several strings.
void LevelChecklistScript::show_row(size_t i, const ChecklistStep& step, bool under_way) {
    const SceneObject* parts = step.parts.get();
    const RowState state{done_[i], under_way, parts ? parts->child_count() : kNoParts, GameplayScript::CoinsTarget};
    if (rows_shown_[i] == state) return;
    rows_shown_[i] = state;
    if (UiText* row = HudRows[i].get()) {
        row->colour = done_[i] ? kDoneColour : under_way ? kUnderWayColour : kLaterColour;
        row->text = done_[i] ? checklist_step_text(step, GameplayScript::CoinsTarget)
                             : checklist_progress_text(step, GameplayScript::CoinsTarget);
    }
    if (i >= HudTicks.size()) return;
    if (UiImage* tick = HudTicks[i].get()) {
        tick->sprite = done_[i] ? "tick" : "circle";
        tick->colour = done_[i] ? kTickColour : (under_way ? kUnderWayColour : kLaterColour);
    }
}

// Once the fail dialog is up, it names the first step not done (with how many of its parts were
// done), so a failed try says how far it got.
void LevelChecklistScript::say_step_left_undone(const LevelChecklist& checklist) {
    const GameplayScript* controller = controller_.get();
    if (fail_step_written_ || !controller || !controller->GameFailDialog || !controller->GameFailDialog->is_shown()) return;
    fail_step_written_ = true;
    UiText* text = FailStep.get();
    if (!text) return;
    for (size_t i = 0; i < checklist.steps.size(); ++i)
        if (!done_[i]) {
            text->text = "Still to do: " + checklist_progress_text(checklist.steps[i], GameplayScript::CoinsTarget);
            return;
        }
}

void LevelChecklistScript::on_frame() {
    if (!looked_) {
        looked_ = true;
        if (const LevelChecklist* found = engine().find_first_quiet<LevelChecklist>()) {
            checklist_ = found;
            fill_texts(*found);
        }
    }
    const LevelChecklist* checklist = checklist_.get();
    if (!checklist) return;
    follow_progress(*checklist);
    say_step_left_undone(*checklist);
    if (SceneObject* list = HudList.get())
        list->set_shown(engine().services().driving_controls_up && !checklist->steps.empty());
}
