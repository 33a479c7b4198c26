#pragma once
// A marker floating over whoever someone on foot must walk to: while `walker` is out (shown), its
// child `marker` hangs bobbing `height_m` above the first shown object of `goals` (the valet for
// the driver, the bus for the valet); otherwise the marker is hidden.
#include <vector>

#include "platform/behaviour.h"

class WalkGoalMarker final : public Behaviour {
public:
    static constexpr const char* kKindName = "WalkGoalMarker";
    static constexpr float kBob_m = 0.25f;
    static constexpr float kBobRate = 3.0f;  // radians per second
    static void describe(Kind<WalkGoalMarker>& kind);
    void on_frame() override;

    Ref<> walker;
    std::vector<Ref<>> goals;
    Ref<> marker;
    float height_m = 2.6f;

private:
    SceneObject* shown_goal() const;
};
