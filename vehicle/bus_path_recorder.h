#pragma once
// Records the driven bus's path through a run: its pose every kSampleStep_s of the level's running
// time, and once more as the level ends, offered as the scene's RunTrackSource. At a tenth of a
// second a blend between samples stays within a centimetre or two of where the bus was at any
// speed the buses reach on the levels' bends, and an hour of play is 36,000 samples. A bus put
// somewhere (reset onto the road, settled into a bay) is kept as the jump it is: the pose before
// and the pose after, a frame apart, so the ghost is not seen gliding between them.
#include "game/running_time.h"
#include "platform/behaviour.h"
#include "platform/pose_track.h"
#include "platform/replay_input.h"
#include "platform/scene_object.h"

class BusPathRecorder final : public Behaviour, public RunTrackSource {
public:
    static constexpr const char* kKindName = "BusPathRecorder";
    static constexpr float kSampleStep_s = 0.1f;
    static void describe(Kind<BusPathRecorder>& kind);

    // Scene start: first offers the path, then picks the driven bus. After the frame: once the
    // physics steps and everything that runs in a frame have moved the bus, so the pose sampled is
    // where this frame leaves it (a bay that settles it into place included).
    void on_start_first() override;
    void on_start() override;
    void on_after_frame() override;

    const PoseTrack& run_track() const override { return path_; }

    Ref<> Cars;  // the bus container: child n - 1 is bus n

private:
    // Faster than any bus drives: a move at this speed or more was a placement.
    static constexpr float kPlacedSpeed_mps = 60.0f;
    PoseSample pose_now() const;
    bool was_placed(const PoseSample& now) const;

    Ref<> bus_;
    RunningTime running_;
    PoseTrack path_;
    PoseSample last_seen_;  // the pose at the last counted frame
    float next_sample_s_ = 0.0f;
    bool has_ended_ = false;
};
