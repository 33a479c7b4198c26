#pragma once
// The scene's main camera: the one the renderer draws from.
#include "platform/scene_object.h"

// The object of the shown, enabled camera with the highest depth (the first such in scene order
// on a tie), or nullptr when the scene has none.
SceneObject* find_main_camera(Engine& engine);
