/*
 * Writes the points target beside the score once, then does nothing more. Each frame it looks for
 * the checklist and its text, and the first frame that has both settles the result for good.
 */
#include "courses/points_target_text.h"

#include <algorithm>
#include <string>

#include "game/level_checklist.h"
#include "game/level_control.h"
#include "platform/engine.h"
#include "platform/math.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PointsTargetText);

void PointsTargetText::describe(Kind<PointsTargetText>& kind) {
    kind.wants(Callback::frame);
    kind.field("Text", &PointsTargetText::Text);
}

// The level is built during the scene's first frames, so the checklist is looked for until found.
void PointsTargetText::on_frame() {
    if (written_) return;
    const LevelChecklist* checklist = engine().find_first_quiet<LevelChecklist>();
    UiText* text = Text.get();
    if (!checklist || !text) return;
    written_ = true;
    const bool asks_for_points = std::any_of(checklist->steps.begin(), checklist->steps.end(),
                                             [](const ChecklistStep& step) { return step.names_points_target; });
    // The level is looked up only when a step names the target; otherwise the pointer stays null
    // and the text is emptied. A target of 1700 reads "/ 1700".
    const LevelControl* level = asks_for_points ? level_control(engine()) : nullptr;
    text->text = level ? "/ " + std::to_string(truncate_for_display(level->points_target())) : "";
}
