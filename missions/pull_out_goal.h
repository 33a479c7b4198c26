#pragma once
// The way out past a flagged-down car once its driver has boarded: the car stands at the kerb
// just ahead of the bus in the pull-over box, low enough that the bus hides it from the chase
// view, and the next goal lies straight on through it. This goal, beside the car's nose in the
// other lane, is shown once the driver is aboard, so the arrow and the hint send the bus out round
// the car first. Once the bus's seat (the collider tagged "sitcar") is past the goal, along the
// car, the bus has passed the car and the goal hides for good.
//
// Sits on the goal's object, a child of the car, beside its GuideTarget.
#include "platform/behaviour.h"

class PullOutGoal final : public Behaviour {
public:
    static constexpr const char* kKindName = "PullOutGoal";
    static void describe(Kind<PullOutGoal>& kind);
    void on_frame() override;
};
