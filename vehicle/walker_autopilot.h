#pragma once
// The autopilot of a walking character, for tests and demos: while PlatformServices::autopilot_on
// is set and the character is shown, it walks the character's WalkingPlayer through `waypoints`
// in order (on the ground; heights are ignored) and stands at the last one. It only writes the
// walker's stick input, as a player's thumb would. Switched on while the character is already on
// its way (walked by hand, or out again), it takes up the waypoint that leaves the shortest walk
// to the last one from where the character stands. With a `goal`, once past the last waypoint it
// walks on towards the goal while the goal is shown: the way is laid out for where something
// usually stands (a bus in the middle of its bay), the goal follows where it really is.
#include <cstdint>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

class WalkingPlayer;

class WalkerAutopilot final : public Behaviour {
public:
    static constexpr const char* kKindName = "WalkerAutopilot";
    static void describe(Kind<WalkerAutopilot>& kind);
    void on_frame() override;

    std::vector<Vec3> waypoints;   // world positions
    float reach_radius_m = 0.5f;   // a waypoint counts as reached this close
    float slow_within_m = 1.5f;    // the stick eases off this close to the last waypoint
    Ref<> goal;                    // walked towards after the waypoints, while shown; may be unset

    bool is_done() const { return next_ >= waypoints.size(); }

private:
    size_t nearest_way_on(Vec3 at) const;
    void walk_towards(WalkingPlayer& walker, Vec3 to, bool easing) const;

    size_t next_ = 0;
    Vec3 came_out_at_{0.0f};
    uint64_t out_frame_ = 0;   // the last frame the character was out (shown)
    bool has_been_out_ = false;
    bool is_walking_ = false;  // the autopilot walked it last frame
};
