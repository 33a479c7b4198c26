#pragma once
// A real bus on flat ground, driven for two seconds by the input the window would hand it each
// frame: how fast it goes forward at the end (negative backing up).
#include <functional>

#include "content/buses.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"

inline float speed_after_driving(Engine& engine, const std::function<DriveInput()>& input) {
    SceneObject& ground = engine.create("Ground");
    ground.set_position({0.0f, -0.5f, 0.0f});
    ground.add<Collider>().size = {400.0f, 1.0f, 400.0f};
    SceneObject& bus = build_driveable_bus(engine, nullptr, 1);
    for (int frame = 0; frame < 120; ++frame) {
        engine.services().held_drive = input();
        engine.step(1.0f / 60.0f);
    }
    return bus.get<VehicleController>()->forward_speed_mps();
}
