#pragma once
// The course clock on the HUD, beside the level clock: shows the time-trial clock's time while the
// level has a course, and hides when it has none. The time-trial clock keeps writing its own text;
// this copies it, so the time reads in one place on the screen, never in the world.
#include "platform/behaviour.h"
#include "platform/components.h"

class CourseClockReadout final : public Behaviour {
public:
    static constexpr const char* kKindName = "CourseClockReadout";
    static void describe(Kind<CourseClockReadout>& kind);
    void on_frame() override;

    Ref<> Panel;        // the clock's panel with its "Course" label; hidden without a course
    Ref<UiText> Text;

private:
    bool looked_ = false;
    Ref<Text3D> source_;  // the time-trial clock's own text
};
