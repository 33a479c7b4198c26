#pragma once
// Records the driven bus's path through a run, against the level's running time, offered as the
// scene's RunTrackSource. The bus's pose is looked at after every physics step and kept only where
// a blend of the kept poses around it would miss it by more than kLeeway_m or kLeeway_rad, so a
// ghost on the path is never further than that from where the bus was, while a stop, a straight
// at a steady speed or an even bend keep a pose in kLongestGap_s or fewer: the shipped levels'
// autopilot runs keep 2.6 to 4.4 poses a second. The track always ends with the latest pose
// looked at, and once more where the bus came to be as the level ended. A bus put somewhere
// (reset onto the road, settled into a bay) is kept as the jump it is: the pose before and the
// pose after, a moment apart, so the ghost is not seen gliding between them.
#include <vector>

#include "game/running_time.h"
#include "platform/behaviour.h"
#include "platform/clock.h"
#include "platform/pose_track.h"
#include "platform/replay_input.h"
#include "platform/scene_object.h"

class BusPathRecorder final : public Behaviour, public RunTrackSource {
public:
    static constexpr const char* kKindName = "BusPathRecorder";
    static constexpr float kSampleStep_s = Time::kPhysicsStep;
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
    static constexpr float kLeeway_m = 0.01f;
    static constexpr float kLeeway_rad = 0.005f;
    static constexpr float kLongestGap_s = 2.0f;
    PoseSample pose_now() const;
    bool was_placed(const PoseSample& now) const;
    void look_at(const PoseSample& now);
    void keep_jump(const PoseSample& now);
    bool is_blended_within_leeway(const PoseSample& from, const PoseSample& to) const;

    Ref<> bus_;
    RunningTime running_;
    PoseTrack path_;
    PoseSample last_seen_;  // the pose at the last counted frame
    // The poses looked at and left out since the last pose kept for good, the track's last pose
    // among them: the track's end stands in for them until a blend from that kept pose no longer does.
    std::vector<PoseSample> left_out_;
    float next_sample_s_ = 0.0f;
    bool has_ended_ = false;
};
