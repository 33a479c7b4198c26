#pragma once
// A recorded path through the world: where one object stood, sampled against a run's own clock.
// A replay keeps the driven vehicle's track so a later run can show it as a ghost without
// simulating the recorded run again.
#include <vector>

#include "platform/math.h"

struct PoseSample {
    float time_s = 0.0f;  // seconds on the recorded run's clock; samples are in rising order
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PoseTrack {
public:
    // Keeps samples in rising time order: one not later than the last is refused (returns false).
    bool add(const PoseSample& sample);
    // Puts `sample` in place of the last sample, kept in time order the same way (false when it
    // is not later than the one before, or the track is empty).
    bool replace_last(const PoseSample& sample);
    // The pose at `time_s`, blended between the samples either side; before the first sample the
    // first, after the last the last. An empty track gives the identity pose at the origin.
    PoseSample at(float time_s) const;
    const std::vector<PoseSample>& samples() const { return samples_; }
    bool empty() const { return samples_.empty(); }
    float duration_s() const { return samples_.empty() ? 0.0f : samples_.back().time_s; }

private:
    std::vector<PoseSample> samples_;
};
