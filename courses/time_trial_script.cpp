#include "courses/time_trial_script.h"

#include "courses/course_endings.h"
#include "flow/gameplay_script.h"
#include "game/fail_reason.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TimeTrialScript);

void TimeTrialScript::describe(Kind<TimeTrialScript>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.op("showgameover", &TimeTrialScript::showgameover);
    kind.shared("currenttime", &currenttime);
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
    if (GameplayScript::isGameComplete) return;
    if (currenttime >= 0.0f && iscurrenttime) {
        currenttime -= engine().time().dt;
        if (Text3D* text = mytext.get()) text->text = ToMinuteSeconds(currenttime);
    }
    if (currenttime <= 0.0f && iscurrenttime) showgameover();
}

// The level clock's own text.
std::string TimeTrialScript::ToMinuteSeconds(float time) { return GameplayScript::ToMinuteSeconds(time); }

void TimeTrialScript::showgameover() {
    iscurrenttime = false;
    FailReason::text = "Time is up!";
    if (GameplayScript* controller = level_controller(engine())) controller->ShowGameOver();
}
