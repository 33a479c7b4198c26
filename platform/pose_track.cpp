/*
 * Stores timed poses in strictly rising order, which lets at find the neighbours of a time by
 * binary search and blend between them.
 */
#include "platform/pose_track.h"

#include <algorithm>

bool PoseTrack::add(const PoseSample& sample) {
    // The negated test also refuses a NaN time.
    if (!samples_.empty() && !(sample.time_s > samples_.back().time_s)) return false;
    samples_.push_back(sample);
    return true;
}

bool PoseTrack::replace_last(const PoseSample& sample) {
    if (samples_.empty()) return false;
    if (samples_.size() > 1 && !(sample.time_s > samples_[samples_.size() - 2].time_s)) return false;
    samples_.back() = sample;
    return true;
}

PoseSample PoseTrack::at(float time_s) const {
    if (samples_.empty()) return {};
    if (!(time_s > samples_.front().time_s)) return samples_.front();
    if (time_s >= samples_.back().time_s) return samples_.back();
    // The time now lies strictly between first and last, so later has a sample before it and is
    // not the end.
    auto later = std::upper_bound(samples_.begin(), samples_.end(), time_s,
                                  [](float t, const PoseSample& s) { return t < s.time_s; });
    const PoseSample& after = *later;
    const PoseSample& before = *(later - 1);
    // Between samples at 1.0 and 1.5 s, a time of 1.2 s gives 0.4.
    float t = (time_s - before.time_s) / (after.time_s - before.time_s);
    return {time_s, lerp(before.position, after.position, t), slerp(before.rotation, after.rotation, t)};
}
