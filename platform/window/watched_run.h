#pragma once
// A recorded run as the window plays it back (see ReplayControls). Names no window type, so the
// game's entry point can make one without the window's libraries.
#include <cstddef>

class Engine;

// A recorded run as the window plays it back.
class WatchedRun {
public:
    virtual ~WatchedRun() = default;
    virtual Engine& engine() = 0;
    virtual size_t frame_count() const = 0;
    virtual size_t frames_run() const = 0;
    // The recorded frame time of frame `index`.
    virtual float frame_s(size_t index) const = 0;
    // Runs the next recorded frame; false when none is left.
    virtual bool step() = 0;
    // Back to before the first frame, on a fresh engine.
    virtual void restart() = 0;
};
