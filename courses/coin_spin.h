#pragma once
// A coin's mesh turning about the vertical, so a coin on the road catches the eye.
#include "platform/behaviour.h"

class CoinSpin final : public Behaviour {
public:
    static constexpr const char* kKindName = "CoinSpin";
    static void describe(Kind<CoinSpin>& kind);
    void on_start() override;
    void on_frame() override;

    float speed_deg_per_s = 180.0f;

private:
    Quat rest_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float angle_deg_ = 0.0f;
};
