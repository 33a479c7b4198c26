/*
 * Fills the complete dialog's time line at start from the clock and thresholds of the scene's
 * GameplayScript. StarClass::StarsFor picks the wording, so the line agrees with the rule that
 * stores the stars. Without a controller or a text the step is skipped.
 */
#include "flow/result_time_text.h"

#include <algorithm>

#include "flow/gameplay_script.h"
#include "flow/star_class.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ResultTimeText);

void ResultTimeText::describe(Kind<ResultTimeText>& kind) {
    kind.wants(Callback::scene_start);
    kind.field("Text", &ResultTimeText::Text);
}

// The time left, and what the next star up would have needed, by the star rule itself.
std::string ResultTimeText::line_for(float time_left_s, float star1_s, float star2_s, float star3_s) {
    // A negative time is shown as zero; the rating below takes the raw value.
    const std::string left = "Time left " + GameplayScript::ToMinuteSeconds(std::max(time_left_s, 0.0f));
    const auto need = [&](const char* stars, float threshold_s) {
        return left + "   \u00b7   " + stars + GameplayScript::ToMinuteSeconds(threshold_s);
    };
    // star1 is the three-star threshold and star3 the one-star one: with 90, 60 and 30, 58 seconds
    // earn one star and the line names 60.
    switch (StarClass::StarsFor(time_left_s, star1_s, star2_s, star3_s)) {
        case 3: return left;
        case 2: return need("3 stars need ", star1_s);
        case 1: return need("2 stars need ", star2_s);
        default: return need("1 star needs ", star3_s);
    }
}

void ResultTimeText::on_start() {
    const auto* controller = engine().find_first_quiet<GameplayScript>();
    UiText* text = Text.get();
    if (!controller || !text) return;
    text->text = line_for(controller->time_left_s(), controller->star1, controller->star2, controller->star3);
}
