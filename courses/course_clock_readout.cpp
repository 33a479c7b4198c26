#include "courses/course_clock_readout.h"

#include "courses/time_trial_script.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CourseClockReadout);

void CourseClockReadout::describe(Kind<CourseClockReadout>& kind) {
    kind.wants(Callback::frame);
    kind.field("Panel", &CourseClockReadout::Panel);
    kind.field("Text", &CourseClockReadout::Text);
}

// The level is built while the scene starts, so its course clock, if any, is there by the first
// frame: looked for once, then followed.
void CourseClockReadout::on_frame() {
    if (!looked_) {
        looked_ = true;
        if (const TimeTrialScript* clock = engine().find_first_quiet<TimeTrialScript>()) source_ = clock->object().get<Text3D>();
    }
    const Text3D* source = source_.get();
    if (SceneObject* panel = Panel.get()) panel->set_shown(source != nullptr);
    if (!source) return;
    if (UiText* text = Text.get()) text->text = source->text.empty() ? "- : --" : source->text;
}
