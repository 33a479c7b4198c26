/*
 * Turns window time into recorded frames to step, and turns presses on the bar into changes of
 * that playback. advance() saves up time scaled by the chosen speed and spends it on whole frames,
 * while the seeks look their target up in the running frame end times and go through run_to().
 * Both press() and draw() take their rectangles from bar(), so what is hit matches what is seen.
 * Pausing and closing only stop advance(); a seek still moves a paused run.
 */
#include "platform/window/replay_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/vehicle_kit.h"

namespace {
// At most this many recorded frames run in one window frame (4x of a 240 Hz recording on a
// 60 Hz window is 16); a stalled window does not try to catch up all at once.
constexpr int kMostFramesPerStep = 64;
// Sizes ending in _ref are in the layout's reference units; place_reference() and px() turn them
// into window coordinates.
constexpr float kBarHeight_ref = 64.0f;
constexpr float kBarMargin_ref = 12.0f;
constexpr float kGap_ref = 8.0f;

constexpr ImU32 kBackdrop = IM_COL32(16, 22, 36, 215);
constexpr ImU32 kButton = IM_COL32(60, 72, 98, 255);
constexpr ImU32 kChosen = IM_COL32(255, 196, 40, 255);
constexpr ImU32 kInk = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kDark = IM_COL32(20, 24, 32, 255);

ImVec2 v(Vec2 p) { return {p.x, p.y}; }

// "1 : 05", as the level clock shows time.
std::string clock_text(double seconds) {
    // Drops the fraction and holds negatives at zero: 65.9 becomes 65, shown as "1 : 05".
    const int whole = std::max(0, static_cast<int>(seconds));
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s > 9 ? " : " : " : 0") + std::to_string(s);
}

const char* speed_label(size_t index) {
    // One label for each entry of kSpeeds, in the same order; the index is not checked here, so
    // change both together.
    static const char* const kLabels[] = {"0.5x", "1x", "2x", "4x"};
    return kLabels[index];
}
}  // namespace

ReplayControls::ReplayControls(std::unique_ptr<WatchedRun> run) : run_(std::move(run)) {
    // Running totals: frames of 0.1, 0.1 and 0.2 s give ends of 0.1, 0.2 and 0.4. seek() searches
    // this list by halves, so it has to stay in rising order.
    double end_s = 0.0;
    for (size_t i = 0; i < run_->frame_count(); ++i) ends_s_.push_back(end_s += run_->frame_s(i));
}

void ReplayControls::advance(float dt_s) {
    if (paused_ || closed_) return;
    // A negative dt_s counts as zero, so time owed never shrinks here. At 0.5x a 60 Hz window owes
    // half a 60 Hz frame per call, so one frame runs every second call.
    owed_s_ += double(std::max(dt_s, 0.0f)) * kSpeeds[speed_];
    for (int i = 0; i < kMostFramesPerStep && run_->frames_run() < run_->frame_count(); ++i) {
        const double next_s = run_->frame_s(run_->frames_run());
        // What is left is less than one frame and is kept for the next call, which holds the
        // average pace exact.
        if (owed_s_ < next_s) return;
        owed_s_ -= next_s;
        run_->step();
    }
    // Reached only when the frame limit or the run's end stopped the loop. A 2 s stall at 1x of a
    // 60 Hz run plays 64 frames, and the 0.93 s still owed is cut to 0.1.
    owed_s_ = std::min(owed_s_, 0.1);
}

// An index past the end picks the fastest speed, so speed_ stays valid for kSpeeds and the labels.
void ReplayControls::set_speed(size_t index) { speed_ = std::min(index, kSpeeds.size() - 1); }

void ReplayControls::switch_camera() {
    if (ChaseCamera* camera = run_->engine().find_first_quiet<ChaseCamera>()) camera->SwitchView();
}

double ReplayControls::played_s() const {
    const size_t run = run_->frames_run();
    // With n frames run, the time played is the end of frame n - 1; the zero case is split off
    // because that index would wrap round.
    return run == 0 ? 0.0 : ends_s_[std::min(run, ends_s_.size()) - 1];
}

void ReplayControls::seek(float fraction) {
    const double target_s = std::clamp(double(fraction), 0.0, 1.0) * length_s();
    // Finds the first frame that ends at or after the target; adding one turns its index into a
    // count of frames to run. With ends 0.1, 0.2 and 0.4, a target of 0.3 finds index 2 and runs 3
    // frames. The min() in the next line keeps an empty run at zero.
    const size_t frame = static_cast<size_t>(std::lower_bound(ends_s_.begin(), ends_s_.end(), target_s) - ends_s_.begin());
    run_to(std::min(frame + 1, ends_s_.size()));
}

void ReplayControls::seek_by(float seconds) {
    // An empty run has no length to divide by. Overshooting is fine, as seek() clamps: 5 s back
    // from 3 s lands at the start.
    if (length_s() > 0.0) seek(float((played_s() + seconds) / length_s()));
}

// Going back starts a fresh engine, whose camera starts on the chase view: the view the viewer
// was watching from is taken up again.
void ReplayControls::run_to(size_t frame) {
    // Worked out before restart(), which changes frames_run(). The view is likewise copied by
    // value, because the camera it came from belongs to the engine being replaced.
    const bool back = frame < run_->frames_run();
    const ChaseCamera* camera = run_->engine().find_first_quiet<ChaseCamera>();
    const ChaseCamera::View view = camera ? camera->view() : ChaseCamera::View::chase;
    if (back) run_->restart();
    while (run_->frames_run() < frame && run_->step()) {
    }
    // Looks the camera up anew on each pass, and turns it until the view matches. The fixed number
    // of passes ends the loop even if the view never comes up.
    for (int i = 0; back && i < 3; ++i) {
        camera = run_->engine().find_first_quiet<ChaseCamera>();
        if (!camera || camera->view() == view) break;
        switch_camera();
    }
    // Time owed from before the jump would otherwise run extra frames past the one sought.
    owed_s_ = 0.0;
}

bool ReplayControls::press(const UiLayout& layout, Vec2 point) {
    const ReplayBar parts = bar(layout);
    // Presses in the gaps between buttons still return true, so they count as taken by the bar.
    if (!parts.whole.contains(point)) return false;
    if (parts.play.contains(point)) toggle_pause();
    for (size_t i = 0; i < parts.speeds.size(); ++i)
        if (parts.speeds[i].contains(point)) set_speed(i);
    if (parts.camera.contains(point)) switch_camera();
    if (parts.close.contains(point)) close();
    // On a track from x = 200 to 1000, a press at 400 seeks to 0.25. The floor of 1 avoids
    // dividing by zero on a track with no width.
    if (parts.track.contains(point)) seek((point.x - parts.track.min.x) / std::max(parts.track.size().x, 1.0f));
    return true;
}

ReplayBar ReplayControls::bar(const UiLayout& layout) {
    const Vec2 canvas = layout.canvas();
    const float top = canvas.y - kBarMargin_ref - kBarHeight_ref;
    const float inner_top = top + kGap_ref, inner_bottom = top + kBarHeight_ref - kGap_ref;
    ReplayBar parts;
    parts.whole = layout.place_reference({kBarMargin_ref, top}, {canvas.x - kBarMargin_ref, top + kBarHeight_ref});
    float x = kBarMargin_ref + kGap_ref;
    // Each call moves x on, so the order of the calls is the order on screen: play starts at 20,
    // the speeds at 92, 164, 236 and 308, the camera at 380.
    auto next = [&](float width_ref) {
        const ScreenRect rect = layout.place_reference({x, inner_top}, {x + width_ref, inner_bottom});
        x += width_ref + kGap_ref;
        return rect;
    };
    parts.play = next(64.0f);
    for (ScreenRect& speed : parts.speeds) speed = next(64.0f);
    parts.camera = next(120.0f);
    const float close_left = canvas.x - kBarMargin_ref - kGap_ref - 64.0f;
    parts.close = layout.place_reference({close_left, inner_top}, {close_left + 64.0f, inner_bottom});
    // The 176 units left free after the camera button hold the clock that draw() puts there. The
    // track takes what remains up to the close button, so it alone stretches with the canvas.
    parts.track = layout.place_reference({x + 176.0f, inner_top + 12.0f}, {close_left - kGap_ref, inner_bottom - 12.0f});
    return parts;
}

void ReplayControls::draw(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout) const {
    const ReplayBar parts = bar(layout);
    const float round = layout.px(8.0f);
    const TextStyle label{layout.px(24.0f), true, TextAlign::centre, false, false};
    list.AddRectFilled(v(parts.whole.min), v(parts.whole.max), kBackdrop, round);
    list.AddRectFilled(v(parts.play.min), v(parts.play.max), kButton, round);
    const Vec2 c = parts.play.centre();
    const float r = parts.play.size().y * 0.25f;
    if (paused_) {
        list.AddTriangleFilled(v(c + Vec2(-r * 0.8f, -r)), v(c + Vec2(r, 0.0f)), v(c + Vec2(-r * 0.8f, r)), kInk);
    } else {
        list.AddRectFilled(v(c + Vec2(-r * 0.8f, -r)), v(c + Vec2(-r * 0.25f, r)), kInk);
        list.AddRectFilled(v(c + Vec2(r * 0.25f, -r)), v(c + Vec2(r * 0.8f, r)), kInk);
    }
    for (size_t i = 0; i < parts.speeds.size(); ++i) {
        const bool chosen = i == speed_;
        list.AddRectFilled(v(parts.speeds[i].min), v(parts.speeds[i].max), chosen ? kChosen : kButton, round);
        draw_text(list, fonts, speed_label(i), parts.speeds[i], chosen ? kDark : kInk, label);
    }
    list.AddRectFilled(v(parts.camera.min), v(parts.camera.max), kButton, round);
    draw_text(list, fonts, "Camera", parts.camera, kInk, label);
    list.AddRectFilled(v(parts.close.min), v(parts.close.max), kButton, round);
    draw_text(list, fonts, "X", parts.close, kInk, label);
    // Fills the space bar() leaves between the camera button and the track.
    const ScreenRect clock{{parts.camera.max.x + layout.px(kGap_ref), parts.whole.min.y}, {parts.track.min.x, parts.whole.max.y}};
    draw_text(list, fonts, clock_text(played_s()) + " / " + clock_text(length_s()), clock, kInk, label);
    list.AddRectFilled(v(parts.track.min), v(parts.track.max), kButton, parts.track.size().y * 0.5f);
    // An empty run shows the knob at the left end instead of dividing by zero.
    const float done = length_s() > 0.0 ? float(played_s() / length_s()) : 0.0f;
    const Vec2 knob{parts.track.min.x + parts.track.size().x * done, parts.track.centre().y};
    list.AddRectFilled(v(parts.track.min), v({knob.x, parts.track.max.y}), kChosen, parts.track.size().y * 0.5f);
    list.AddCircleFilled(v(knob), parts.track.size().y * 0.9f, kInk, 24);
}
