#include "vehicle/bus_path_recorder.h"

#include <algorithm>
#include <cmath>

#include "game/field_steps.h"
#include "game/selected_bus.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BusPathRecorder);

void BusPathRecorder::describe(Kind<BusPathRecorder>& kind) {
    kind.wants(Callback::scene_start_first | Callback::scene_start | Callback::after_frame);
    kind.field("Cars", &BusPathRecorder::Cars);
}

void BusPathRecorder::on_start_first() { engine().provide<RunTrackSource>(*this, *this); }

void BusPathRecorder::on_start() {
    SceneObject* cars = Cars.get();
    if (!check_field(cars && cars->child_count() > 0, field_label(*this, &BusPathRecorder::Cars))) return;
    bus_ = cars->child(static_cast<size_t>(driven_bus_number(engine().store()) - 1));
}

// Samples on a grid of running time; the frame the level ends adds where the bus came to be.
void BusPathRecorder::on_after_frame() {
    if (has_ended_ || !bus_.get()) return;
    if (!running_.advance(engine())) {
        if (path_.empty()) return;  // not started yet
        has_ended_ = engine().services().play_over;
        if (has_ended_) path_.add(pose_now());
        return;
    }
    const PoseSample now = pose_now();
    if (was_placed(now)) {
        keep_jump(now);
        next_sample_s_ = now.time_s + kSampleStep_s;
    } else if (now.time_s >= next_sample_s_) {
        look_at(now);
        next_sample_s_ += kSampleStep_s;
    }
    last_seen_ = now;
}

// The track's last pose moves on to `now` while a blend from the pose before it still gives back
// every pose left out on the way; otherwise it is kept for good and `now` follows it.
void BusPathRecorder::look_at(const PoseSample& now) {
    const std::vector<PoseSample>& kept = path_.samples();
    if (kept.size() >= 2) {
        const PoseSample& from = kept[kept.size() - 2];
        left_out_.push_back(kept.back());
        if (now.time_s - from.time_s <= kLongestGap_s && is_blended_within_leeway(from, now) && path_.replace_last(now))
            return;
    }
    left_out_.clear();
    path_.add(now);
}

// Put somewhere between two frames without a physics step, the bus stood at both poses at one
// running time: the pose before then stands a moment before it, and a ghost jumps a frame early.
void BusPathRecorder::keep_jump(const PoseSample& now) {
    constexpr float kJustBefore_s = 0.001f;
    PoseSample before = last_seen_;
    if (!(now.time_s > before.time_s)) before.time_s = now.time_s - kJustBefore_s;
    if (!path_.add(before)) path_.replace_last(before);
    path_.add(now);
    left_out_.clear();
}

bool BusPathRecorder::is_blended_within_leeway(const PoseSample& from, const PoseSample& to) const {
    PoseTrack blend;
    blend.add(from);
    blend.add(to);
    for (const PoseSample& left_out : left_out_) {
        const PoseSample blended = blend.at(left_out.time_s);
        const float turn_rad = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(blended.rotation, left_out.rotation))));
        if (glm::length(blended.position - left_out.position) > kLeeway_m || turn_rad > kLeeway_rad) return false;
    }
    return true;
}

PoseSample BusPathRecorder::pose_now() const {
    const SceneObject& bus = *bus_.get();
    return {running_.seconds(), bus.position(), bus.rotation()};
}

bool BusPathRecorder::was_placed(const PoseSample& now) const {
    if (path_.empty()) return false;
    constexpr float kStill_m = 0.01f;  // what a settling bus moves on a frame without a step
    const float driven_m = kPlacedSpeed_mps * (now.time_s - last_seen_.time_s) + kStill_m;
    return glm::length(now.position - last_seen_.position) > driven_m;
}
