/*
 * Scans all cameras afresh on each call, so the answer follows cameras being enabled, disabled or
 * given another depth.
 */
#include "vehicle/main_camera.h"

#include "platform/components.h"
#include "platform/engine.h"

SceneObject* find_main_camera(Engine& engine) {
    SceneObject* best = nullptr;
    int best_depth = 0;
    for (Camera* camera : engine.find_all<Camera>()) {
        if (!camera->enabled) continue;
        // `!best` lets the first enabled camera in even when its depth is negative.
        if (!best || camera->depth > best_depth) {
            best = &camera->object();
            best_depth = camera->depth;
        }
    }
    return best;
}
