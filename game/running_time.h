#pragma once
// Seconds the level has been under way: counted from the objective's confirmation by the same
// frame times as the level clock, standing still while paused and from the moment the level
// ends. The path recorder and the ghost both keep time by it, so a ghost is never behind because
// its player read the objective longer.
class Engine;

class RunningTime {
public:
    // Counts this frame's time when the level is under way; true when it did.
    bool advance(Engine& engine);
    float seconds() const { return seconds_; }

private:
    float seconds_ = 0.0f;
};
