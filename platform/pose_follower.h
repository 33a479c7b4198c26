#pragma once
// Shows a recorded path again: its object stands wherever the track stood at the time asked.
#include "platform/pose_track.h"
#include "platform/scene_object.h"

class PoseFollower : public Component {
public:
    PoseTrack track;
    // Puts the object where the track was at `time_s` on its own clock; an empty track leaves it be.
    void place_at(float time_s);
};
