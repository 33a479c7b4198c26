#pragma once
// The autopilot of a walking character, for tests and demos: while PlatformServices::autopilot_on
// is set and the character is shown, it walks the character's WalkingPlayer through `waypoints`
// in order (on the ground; heights are ignored) and stands at the last one. It only writes the
// walker's stick input, as a player's thumb would.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

class WalkerAutopilot final : public Behaviour {
public:
    static constexpr const char* kKindName = "WalkerAutopilot";
    static void describe(Kind<WalkerAutopilot>& kind);
    void on_frame() override;

    std::vector<Vec3> waypoints;   // world positions
    float reach_radius_m = 0.5f;   // a waypoint counts as reached this close
    float slow_within_m = 1.5f;    // the stick eases off this close to the last waypoint

    bool is_done() const { return next_ >= waypoints.size(); }

private:
    size_t next_ = 0;
};
