#include "vehicle/main_camera.h"

#include "platform/components.h"
#include "platform/engine.h"

SceneObject* find_main_camera(Engine& engine) {
    Camera* camera = find_active_camera(engine);
    return camera ? &camera->object() : nullptr;
}
