#pragma once
// Puts a lost bus back on the level's road: one that has fallen below the ground is brought back
// at once, and Reset (the button or the R key) brings it back from wherever it is, off the road,
// on its side or turned round on it. The bus lands in the right-hand lane at the nearest point of
// the road (or the nearest clear of a car standing in the lane there, and of a hammer's sweep or a
// mine, with room to see one ahead), never past a checkpoint gate still to be driven through,
// facing the way the road is driven, standing still, and `message` says so for a moment. In a
// scene without a road Reset stands the bus upright where it is.
#include <string>

#include "platform/behaviour.h"

class Road;

class RoadRecovery final : public Behaviour {
public:
    static constexpr const char* kKindName = "RoadRecovery";
    static constexpr float kFallen_m = -4.0f;         // this far below the ground the bus is lost
    static constexpr float kDropHeight_m = 0.4f;
    static constexpr float kMessageShown_s = 2.5f;
    static constexpr float kHalfLength_m = 6.5f;  // half the longest bus, with a little to spare
    static constexpr float kSeeAhead_m = 20.0f;   // clear road between the nose and a hazard ahead
    static void describe(Kind<RoadRecovery>& kind);
    void on_frame() override;

    void ResetToRoad();

    Ref<> message;  // a UI text; shown with what the reset did

private:
    bool is_driven() const;
    bool back_to_road();
    bool is_taken(const Road& road, float along_m) const;
    bool is_in_harms_way(const Road& road, float along_m) const;
    float farthest_landing_m(const Road& road) const;
    float clear_landing_m(const Road& road, float along_m, float farthest_m) const;
    static float landing_heading_deg(const Road& road, float along_m);
    void say(const std::string& text);

    float message_left_s_ = 0.0f;
};
