#include "courses/course_clock_readout.h"

#include "courses/time_trial_script.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CourseClockReadout);

void CourseClockReadout::describe(Kind<CourseClockReadout>& kind) {
    kind.wants(Callback::frame);
    kind.field("Panel", &CourseClockReadout::Panel);
    kind.field("Text", &CourseClockReadout::Text);
}

void CourseClockReadout::on_frame() {
    const TimeTrialScript* clock = engine().find_first_quiet<TimeTrialScript>();
    const Text3D* source = clock ? clock->object().get<Text3D>() : nullptr;
    if (SceneObject* panel = Panel.get()) panel->set_shown(source != nullptr);
    if (!source) return;
    if (UiText* text = Text.get()) text->text = source->text.empty() ? "- : --" : source->text;
}
