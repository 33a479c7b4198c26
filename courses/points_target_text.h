#pragma once
// The points readout's target, "/ 1700" beside the points, on a level whose finish line asks for
// points (its checklist has a step that names the target); empty on any other level, where points
// are only the reward.
#include "platform/behaviour.h"
#include "platform/components.h"

class PointsTargetText final : public Behaviour {
public:
    static constexpr const char* kKindName = "PointsTargetText";
    static void describe(Kind<PointsTargetText>& kind);
    void on_frame() override;

    Ref<UiText> Text;

private:
    bool written_ = false;
};
