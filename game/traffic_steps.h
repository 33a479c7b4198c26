#pragma once
// Halting and releasing a traffic car through the path mover on its object. A car without a
// mover logs one line naming it and stays as it is.
#include "platform/scene_object.h"

// Sets the mover's waiting flag and pauses its tween: the car stands where it is.
void pause_mover(SceneObject& car);
// Clears the waiting flag and plays the tween: the car drives on along the same path.
void resume_mover(SceneObject& car);
