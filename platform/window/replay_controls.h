#pragma once
// Watching a recorded run in the window: the run steps an engine of its own through its recorded
// frames at the pace they were played (times the chosen speed), and a bar along the bottom of the
// window pauses it, picks the speed and the camera, seeks and closes. While it is watched the
// player's input goes to the bar, never into the run.
//
// Seeking forward runs the frames in between; seeking back runs the whole run again from its
// start on a fresh engine. Neither draws the frames on the way.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/window/ui_draw.h"
#include "platform/window/ui_layout.h"
#include "platform/window/watched_run.h"

// Where the bar's parts are, in window coordinates.
struct ReplayBar {
    ScreenRect whole;
    ScreenRect play;
    std::array<ScreenRect, 4> speeds;
    ScreenRect camera;
    ScreenRect track;  // the seek bar
    ScreenRect close;
};

class ReplayControls {
public:
    static constexpr std::array<float, 4> kSpeeds{0.5f, 1.0f, 2.0f, 4.0f};
    static constexpr float kSeekStep_s = 5.0f;

    explicit ReplayControls(std::unique_ptr<WatchedRun> run);

    // Plays `dt_s` of the window's time at the chosen speed; nothing while paused.
    void advance(float dt_s);
    void toggle_pause() { paused_ = !paused_; }
    void set_speed(size_t index);
    // The run's camera: chase, cockpit, top and round again.
    void switch_camera();
    // To `fraction` (0 to 1) of the run's time.
    void seek(float fraction);
    void seek_by(float seconds);
    void close() { closed_ = true; }
    // A press at `point`; true when it fell on the bar.
    bool press(const UiLayout& layout, Vec2 point);

    bool is_closed() const { return closed_; }
    bool is_paused() const { return paused_; }
    float speed() const { return kSpeeds[speed_]; }
    Engine& engine() { return run_->engine(); }
    // Seconds of the run played so far, and in all, by the recorded frame times.
    double played_s() const;
    double length_s() const { return ends_s_.empty() ? 0.0 : ends_s_.back(); }

    static ReplayBar bar(const UiLayout& layout);
    void draw(ImDrawList& list, const UiFonts& fonts, const UiLayout& layout) const;

private:
    void run_to(size_t frame);

    std::unique_ptr<WatchedRun> run_;
    std::vector<double> ends_s_;  // the run's time at the end of each frame
    double owed_s_ = 0.0;         // window time not yet taken by a frame
    size_t speed_ = 1;
    bool paused_ = false;
    bool closed_ = false;
};
