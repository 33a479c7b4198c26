#pragma once
// Lanes of a level's road for traffic to drive: polylines at a sideways offset from the centre
// line, each bend on the road's own arc (or a tighter curve where a lane starts or ends near it),
// in the level root's frame.
#include <vector>

#include "content/level_piece.h"

// A lane that starts or ends close to a bend rounds it over at most this far either side of its corner.
inline constexpr float kLaneBendReach_m = 9.0f;

// The lane `offset_m` to the right of the centre line from `from_m` to `to_m` along the road,
// driven the way the road is driven. A negative offset is a lane on the left.
std::vector<Vec3> lane_path(const Road& road, float from_m, float to_m, float offset_m);
// The same lane driven against the road, from `to_m` back to `from_m` (oncoming traffic on the left
// lane when `offset_m` is negative).
std::vector<Vec3> oncoming_lane_path(const Road& road, float from_m, float to_m, float offset_m);
// Length of a polyline.
float path_length_m(const std::vector<Vec3>& path);
// The point `distance_m` along a polyline and the index of the point after it.
struct PathSpot {
    Vec3 point{0.0f};
    size_t next = 0;
};
PathSpot spot_along(const std::vector<Vec3>& path, float distance_m);
