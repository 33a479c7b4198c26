#pragma once
// The speed gauge: a numeric readout and a needle fed from the stored "BusSpeed", shown at three
// times its magnitude, in km/h or, when the player chose them, in mph (readout, needle and unit).
#include "platform/behaviour.h"
#include "platform/components.h"

class SpeedMeter final : public Behaviour {
public:
    static constexpr const char* kKindName = "SpeedMeter";
    static void describe(Kind<SpeedMeter>& kind);
    void on_frame() override;

    Ref<UiText> busSpeedText;
    Ref<> needle;  // only its local rotation is set
    Ref<UiText> unitText;
    static constexpr float kKilometresPerMile = 1.609344f;

private:
    float BusSpeed = 0.0f;
    float maxSpeed = 100.0f;
    float maxAngle = -160.0f;  // degrees; with maxSpeed the needle turns -0.8 degrees per unit shown
    float finalAngle = 0.0f;
};
