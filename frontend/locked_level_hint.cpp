#include "frontend/locked_level_hint.h"

#include <string>

#include "game/field_steps.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LockedLevelHint);

void LockedLevelHint::describe(Kind<LockedLevelHint>& kind) {
    kind.wants(Callback::frame);
    kind.op("LockPressed", &LockedLevelHint::LockPressed);
    kind.field("HintText", &LockedLevelHint::HintText);
}

std::string LockedLevelHint::hint_for(int level) {
    if (level <= 0) return "This level is locked";
    return "Finish Level " + std::to_string(level) + " to open Level " + std::to_string(level + 1);
}

void LockedLevelHint::LockPressed(int level) {
    play_click_sound(engine());
    set_field_text(HintText, hint_for(level), field_label(*this, &LockedLevelHint::HintText));
    show_field(HintText.object(), field_label(*this, &LockedLevelHint::HintText));
    shown_for_s_ = 0.0f;
}

// Counts unscaled time, so the hint goes away on a paused menu too.
void LockedLevelHint::on_frame() {
    SceneObject* hint = HintText.object();
    if (!hint || !hint->is_shown()) return;
    shown_for_s_ += engine().time().unscaled_dt;
    if (shown_for_s_ >= kShown_s) hint->hide();
}
