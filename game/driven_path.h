#pragma once
// The path the driven vehicle has taken in this run, against the level's running time: offered
// by its recorder (Engine::provide) to whatever keeps the run, the best run's ghost among them.
#include "platform/pose_track.h"

class DrivenPath {
public:
    virtual const PoseTrack& driven_path() const = 0;

protected:
    ~DrivenPath() = default;
};
