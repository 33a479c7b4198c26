#pragma once
// Seconds the level has been under way, on the physics clock: the physics steps simulated since
// the objective was confirmed, standing still while paused and from the moment the level ends
// (the steps of the frame it ends in still count: the ending came during them). A driven
// vehicle's pose is what those steps made it, so a path kept against this time puts a ghost
// exactly where the vehicle stood after as many steps, whatever the frame times were; and a
// ghost is never behind because its player read the objective longer. The path recorder and the
// ghost both keep time by it.
class Engine;

class RunningTime {
public:
    // Counts the physics steps of this frame; true while the level is under way.
    bool advance(Engine& engine);
    float seconds() const { return seconds_; }

private:
    float seconds_ = 0.0f;
    double physics_seen_s_ = -1.0;  // the physics clock at the last frame; below 0 before the first
    bool was_under_way_ = false;    // at the last frame
};
