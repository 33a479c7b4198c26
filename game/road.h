#pragma once
// The level's road as the game knows it while playing: the polyline it was built from, for
// placing pieces along it when a level is built and for putting a lost bus back on it in play.
#include <cstddef>
#include <vector>

#include "platform/components.h"
#include "platform/math.h"

// The level's road: a polyline on the ground (y = 0), driven from its first point to its last.
// Distances are metres along the centre line from the first point.
class Road {
public:
    static constexpr float kLaneOffset_m = 3.0f;  // the middle of the right-hand lane, from the centre line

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

private:
    size_t segment_at(float along_m) const;

    std::vector<Vec3> points_;
    std::vector<float> starts_m_;  // distance along the road of each point
    float width_m_ = 12.0f;
};

// The road of the level being played, on the level's root (its frame is the world's).
class LevelRoad final : public Component {
public:
    Road road;
};
