/*
 * Writes the three star thresholds and the time limit into the dialog's texts, then idles. Each
 * frame looks for the controller and the text until both exist; the written_ flag ends the search.
 */
#include "flow/star_times_text.h"

#include "flow/gameplay_script.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(StarTimesText);

void StarTimesText::describe(Kind<StarTimesText>& kind) {
    kind.wants(Callback::frame);
    kind.field("Text", &StarTimesText::Text);
    kind.field("Heading", &StarTimesText::Heading);
}

void StarTimesText::on_frame() {
    if (written_) return;
    const auto* controller = engine().find_first_quiet<GameplayScript>();
    UiText* text = Text.get();
    if (!controller || !text) return;
    // Set only once both are found, so an early frame is retried; a missing heading is not.
    written_ = true;
    text->text = "3 stars: " + GameplayScript::ToMinuteSeconds(controller->star1) + "   \u00b7   2 stars: " +
                 GameplayScript::ToMinuteSeconds(controller->star2) + "   \u00b7   1 star: " +
                 GameplayScript::ToMinuteSeconds(controller->star3);
    if (UiText* heading = Heading.get())
        heading->text = "Time limit " + GameplayScript::ToMinuteSeconds(controller->LevelTime) +
                        "   \u00b7   stars for the time left at the finish";
}
