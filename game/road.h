#pragma once
// The level's road as the game knows it while playing: the polyline it was built from, for
// placing pieces along it when a level is built and for putting a lost bus back on it in play.
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/components.h"
#include "platform/math.h"

// The level's road: a polyline on the ground (y = 0), driven from its first point to its last.
// Distances are metres along the centre line from the first point.
class Road {
public:
    static constexpr float kLaneOffset_m = 3.0f;  // the middle of the right-hand lane, from the centre line
    // Every bend is an arc: the middle of the right-hand lane turns on this radius, the rest of
    // the road about the same centre, so a bus takes it at a steady lock.
    static constexpr float kBendLaneRadius_m = 18.0f;

    Road() = default;
    Road(std::vector<Vec3> points, float width_m);

    const std::vector<Vec3>& points() const { return points_; }
    float width_m() const { return width_m_; }
    float length_m() const { return starts_m_.empty() ? 0.0f : starts_m_.back(); }
    // Distance along the road at which road point `index` lies.
    float along_of_point(size_t index) const { return starts_m_.at(index); }

    // Distances are clamped to 0..length_m().
    Vec3 point_at(float along_m) const;
    Vec3 direction_at(float along_m) const;  // unit, the way the road is driven
    Vec3 right_at(float along_m) const;      // unit, to the driver's right
    float heading_deg_at(float along_m) const;  // yaw, 0 = +Z, 90 = +X
    // `offset_m` to the right of the centre line (negative: to the left).
    Vec3 lane_point(float along_m, float offset_m = kLaneOffset_m) const;
    // Distance along the road of the centre-line point nearest to `point`, and how far away it is.
    float along_nearest(Vec3 point) const;
    float distance_to(Vec3 point) const;
    // Both at once, for one look along the road.
    struct Nearest {
        float along_m = 0.0f;
        float distance_m = INFINITY;
    };
    Nearest nearest(Vec3 point) const;

    // The line `offset_m` right of the centre line through bend `index` (a point that is neither
    // the first nor the last): from where it leaves the straight before the bend to where it
    // joins the one after, no more than a few degrees apart. Empty where the road runs straight on.
    std::vector<Vec3> bend_arc(size_t index, float offset_m) const;
    // How far before and after the corner of the line `offset_m` right of the centre line that
    // bend's arc begins and ends.
    float bend_reach_m(size_t index, float offset_m) const;
    // The whole line `offset_m` right of the centre line with every bend taken as its arc.
    std::vector<Vec3> rounded_line(float offset_m = 0.0f) const;
    // Where the straight lines `offset_m` right of the centre line meet at bend `index`.
    Vec3 corner_at(size_t index, float offset_m) const;

private:
    size_t segment_at(float along_m) const;

    std::vector<Vec3> points_;
    std::vector<float> starts_m_;  // distance along the road of each point
    std::vector<float> lengths_m_;  // of each segment, from its point to the next
    float width_m_ = 12.0f;
};

// The road of the level being played, on the level's root (its frame is the world's).
class LevelRoad final : public Component {
public:
    Road road;
};
