#include "frontend/locked_level_hint.h"

#include <algorithm>
#include <string>

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(LockedLevelHint);

void LockedLevelHint::describe(Kind<LockedLevelHint>& kind) {
    kind.wants(Callback::frame);
    kind.op("LockPressed", &LockedLevelHint::LockPressed);
    kind.field("HintText", &LockedLevelHint::HintText);
}

// From the newest open level up to the one before the locked level: every one of them is to
// finish, so a level two locks away does not name a level that is itself locked as the one to play.
std::string LockedLevelHint::hint_for(int level, int open_levels) {
    if (level <= 0) return "This level is locked";
    const int first = std::clamp(open_levels, 1, level);
    const std::string opens = " to open Level " + std::to_string(level + 1);
    if (first == level) return "Finish Level " + std::to_string(level) + opens;
    const std::string last = std::to_string(level);
    return "Finish Levels " + std::to_string(first) + (first + 1 == level ? " and " : " to ") + last + opens;
}

void LockedLevelHint::LockPressed(int level) {
    play_click_sound(engine());
    const int open_levels = engine().store().get_int(keys::kTotalLevels, 1);
    set_field_text(HintText, hint_for(level, open_levels), field_label(*this, &LockedLevelHint::HintText));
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
