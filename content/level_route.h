#pragma once
// What a level derives from its road alone: the ground under it, the checks on its shape, and the
// autopilot's lane-following route along the arc of every bend.
#include <string>
#include <vector>

#include "content/level_piece.h"

// The ground slab: the roads' extent with a margin all round (level root frame, y ignored).
struct GroundArea {
    Vec3 low{0.0f};
    Vec3 high{0.0f};
};
GroundArea level_ground_area(const Road& road, const std::vector<SideRoad>& side_roads = {});

// What is wrong with a road `width_m` wide through `points` (repeated points, bends too sharp or
// too close together for their arcs), one text per problem; empty when it can be driven.
std::vector<std::string> road_shape_problems(const std::vector<Vec3>& points, float width_m);

// Along the right-hand lane at `cruise_kmh`: before each bend it slows down, takes the bend as an
// arc joining the two lanes, and it ends standing at the end of the road. Each step comes with its
// distance along the road, so pieces' own steps can be merged in by distance.
std::vector<PieceContext::PlacedStep> lane_route(const Road& road, float cruise_kmh);

// True when `along_m` lies where the autopilot slows for a bend or drives its arc, `margin_m` more
// either side: a piece with route steps of its own there would pull the bus off the arc.
bool is_at_a_bend(const Road& road, float along_m, float margin_m = 0.0f);

// All steps in order of their distance along the road; steps at the same distance keep the order
// of `first`, then `second`, then `third`.
std::vector<RouteStep> merge_route(std::vector<PieceContext::PlacedStep> first,
                                   const std::vector<PieceContext::PlacedStep>& second,
                                   const std::vector<PieceContext::PlacedStep>& third);
