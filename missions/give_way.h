#pragma once
// Seen from above, where a moving vehicle will be over the next moment against the stretch of
// lane a traffic car is about to drive into: a car gives way when the two would meet there, so a
// bus crossing its path (running a red light, pulling out of a side road) passes in front of it
// rather than being hit by a car it cannot push aside.
#include "platform/math.h"

class SceneObject;

// A vehicle's solid outline in its own frame, seen from above: x across, y along (its z).
struct Footprint {
    Vec2 centre_m{0.0f};
    Vec2 half_m{0.0f};
};

// The outline round every solid collider under `vehicle`, measured in its frame.
Footprint measure_footprint(const SceneObject& vehicle);

// The lane ahead of a car in the car's own frame: across [-half_width_m, half_width_m] and along
// from `front_m` to `front_m + reach_m`.
struct LaneAhead {
    float half_width_m;
    float front_m;
    float reach_m;
};

// Whether `vehicle`, carried on at `velocity` for `after_s` seconds, overlaps `lane` of `car`.
bool is_in_lane_ahead(const SceneObject& car, const LaneAhead& lane, const SceneObject& vehicle,
                      const Footprint& footprint, Vec3 velocity, float after_s);
