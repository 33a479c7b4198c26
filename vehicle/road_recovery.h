#pragma once
// Puts a lost bus back on the level's road: one that has fallen below the ground is brought back
// at once, and Reset (the button or the R key) brings back one that is off the road or on its
// side; a bus on the road and upright is left to the vehicle kit's own reset, which rights it
// where it stands. The bus lands in the right-hand lane at the nearest point of the road, facing
// the way the road is driven, standing still.
#include "platform/behaviour.h"

class RoadRecovery final : public Behaviour {
public:
    static constexpr const char* kKindName = "RoadRecovery";
    static constexpr float kFallen_m = -4.0f;         // this far below the ground the bus is lost
    static constexpr float kOffRoadMargin_m = 1.5f;   // beyond the road's edge by this much is off it
    static constexpr float kTipped_up = 0.6f;         // the bus's up vector this low: on its side
    static constexpr float kDropHeight_m = 0.4f;
    static void describe(Kind<RoadRecovery>& kind);
    void on_frame() override;

    void ResetToRoad();

private:
    bool is_driven() const;
    void back_to_road();
};
