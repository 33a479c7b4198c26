#include "courses/time_trial_script.h"

#include "game/clock_text.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TimeTrialScript);

void TimeTrialScript::describe(Kind<TimeTrialScript>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.op("showgameover", &TimeTrialScript::showgameover);
    kind.shared("currenttime", &currenttime);
    kind.field("leveltime", &TimeTrialScript::leveltime);
}

void TimeTrialScript::on_start() {
    iscurrenttime = true;
    mytext = object().get<Text3D>();
    if (!mytext) log_missing("TimeTrialScript on \"" + object().name() + "\" has no 3D text");
    currenttime = leveltime;
}

// Counts in game time, so it stands still while the game is paused. Like the level clock it stands
// still once the level is complete or failed: run out under the complete dialog, it would fail a
// finished level.
void TimeTrialScript::on_frame() {
    if (const LevelControl* level = engine().find_service<LevelControl>(); level && level->is_over()) return;
    if (currenttime >= 0.0f && iscurrenttime) {
        currenttime -= engine().time().dt;
        if (Text3D* text = mytext.get()) text->text = ToMinuteSeconds(currenttime);
    }
    if (currenttime <= 0.0f && iscurrenttime) showgameover();
}

// The level clock's own text.
std::string TimeTrialScript::ToMinuteSeconds(float time) { return minute_seconds_text(time); }

void TimeTrialScript::showgameover() {
    iscurrenttime = false;
    if (LevelControl* level = level_control(engine())) level->fail_now(FailReason::course_time_up);
}
