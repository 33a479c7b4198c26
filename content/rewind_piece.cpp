// The piece "rewind": the rewind recorder following the driven bus, and its button on screen
// among the driving controls (shown and hidden with them). The button cannot be pressed while a
// rewind runs, and a sign over the road says a rewind is running.
#include "content/course_kit.h"
#include "content/ui_kit.h"
#include "courses/time_lord.h"
#include "flow/gameplay_script.h"
#include "platform/engine.h"

namespace {
constexpr const char* kRewindButton = "RewindButton";

PiecePlan parse_rewind(PieceSettings&, const PieceSite&, const Road&) {
    return {[](PieceContext& ctx) {
                SceneObject& recorder_object = ctx.engine.create("TimeLord", &ctx.level_root);
                auto& recorder = recorder_object.add<TimeLord>();
                recorder.target = ctx.driven_bus();
                // On the right under the health bar, clear of the level clock and the minimap.
                UiButton& button = ui_button(ctx.engine, &ctx.level_root, kRewindButton, "Rewind",
                                             ui_rect(1, 0, -130, 260, 180, 64), {bind_operation(recorder, "startReverse")},
                                             palette::kGold);
                button.sprite = "retry";
                recorder.rewindButton = &button;
                UiText& sign = ui_text(ctx.engine, &ctx.level_root, "Rewinding", "<< Rewinding",
                                       ui_rect(0.5f, 0.4f, 0, 0, 600, 90), 64.0f, palette::kGold);
                sign.object().hide();
                recorder.rewindingSign = sign.object();
                // Shown by the objective's confirmation and hidden at the level's end, with the
                // other controls.
                button.object().hide();
                if (GameplayScript* controller = ctx.level_controller())
                    controller->GameButtons.push_back(button.object());
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("rewind", parse_rewind);
