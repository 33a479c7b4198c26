#include "courses/course_clock_readout.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CourseClockReadout);

void CourseClockReadout::describe(Kind<CourseClockReadout>& kind) {
    kind.wants(Callback::after_frame);
    kind.field("Panel", &CourseClockReadout::Panel);
    kind.field("Text", &CourseClockReadout::Text);
    kind.field("Source", &CourseClockReadout::Source).may_be_unset();  // no course on this level
}

// After the per-frame steps, so the time shown is the one the time-trial clock wrote this frame.
// The clock's object stays hidden until its course starts.
void CourseClockReadout::on_after_frame() {
    const Text3D* source = Source.get();
    if (SceneObject* panel = Panel.get()) panel->set_shown(source != nullptr);
    if (!source) return;
    const bool running = source->object().is_shown() && !source->text.empty();
    if (UiText* text = Text.get()) text->text = running ? source->text : "- : --";
}
