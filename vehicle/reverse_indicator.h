#pragma once
// The gauge's "R": shown while the driven bus is going backwards, which the gauge's readout (a
// speed without a sign) cannot tell.
#include "platform/behaviour.h"
#include "platform/components.h"

class ReverseIndicator final : public Behaviour {
public:
    static constexpr const char* kKindName = "ReverseIndicator";
    static constexpr float kReversing_kmh = 0.5f;  // slower than this backwards counts as standing
    static void describe(Kind<ReverseIndicator>& kind);
    void on_frame() override;

    Ref<> Indicator;  // the "R" shown beside the readout
};
