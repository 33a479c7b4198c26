/*
 * Moves the component's object to its track's pose at a given time.
 */
#include "platform/pose_follower.h"

void PoseFollower::place_at(float time_s) {
    if (track.empty()) return;
    const PoseSample pose = track.at(time_s);
    object().set_position(pose.position);
    object().set_rotation(pose.rotation);
}
