/*
 * Pauses or resumes the path mover found on the given car at each call; a null from mover_of has
 * already been logged, so the steps just skip it.
 */
#include "game/traffic_steps.h"

#include "platform/log.h"
#include "platform/path_mover.h"

namespace {
PathMover* mover_of(SceneObject& car) {
    PathMover* mover = car.get<PathMover>();
    if (!mover) log_error("scene content: traffic car \"" + car.name() + "\" has no path mover");
    return mover;
}
}  // namespace

void pause_mover(SceneObject& car) {
    if (PathMover* mover = mover_of(car)) mover->Pause();
}

void resume_mover(SceneObject& car) {
    if (PathMover* mover = mover_of(car)) mover->Resume();
}
