#pragma once
// The course clock on the HUD, beside the level clock: shows the time-trial clock's time while the
// level has a course (dashes until the course starts), and hides when it has none. The time-trial
// clock keeps writing its own text; this copies it, so the time reads in one place on the screen,
// never in the world. The course piece hands over its clock's text when it is built.
#include "platform/behaviour.h"
#include "platform/components.h"

class CourseClockReadout final : public Behaviour {
public:
    static constexpr const char* kKindName = "CourseClockReadout";
    static void describe(Kind<CourseClockReadout>& kind);
    void on_after_frame() override;

    Ref<> Panel;        // the clock's panel with its "Course" label; hidden without a course
    Ref<UiText> Text;
    Ref<Text3D> Source;  // the time-trial clock's own text; none on a level without a course
};
