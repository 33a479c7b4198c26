#pragma once
// Records the driven bus's path through a run: its pose every kSampleStep_s of the level's running
// time, and once more as the level ends, offered as the scene's DrivenPath. At a tenth of a
// second a blend between samples stays within a centimetre or two of where the bus was at any
// speed the buses reach on the levels' bends, and an hour of play is 36,000 samples.
#include "game/driven_path.h"
#include "game/running_time.h"
#include "platform/behaviour.h"
#include "platform/pose_track.h"
#include "platform/scene_object.h"

class BusPathRecorder final : public Behaviour, public DrivenPath {
public:
    static constexpr const char* kKindName = "BusPathRecorder";
    static constexpr float kSampleStep_s = 0.1f;
    static void describe(Kind<BusPathRecorder>& kind);

    // Scene start: first offers the path, then picks the driven bus. Frame: runs after the
    // physics steps, so the pose sampled is this frame's.
    void on_start_first() override;
    void on_start() override;
    void on_frame() override;

    const PoseTrack& driven_path() const override { return path_; }

    Ref<> Cars;  // the bus container: child n - 1 is bus n

private:
    void sample();

    Ref<> bus_;
    RunningTime running_;
    PoseTrack path_;
    float next_sample_s_ = 0.0f;
    bool has_ended_ = false;
};
