#pragma once
// The five buses: how each one looks and drives, the driveable bus of the gameplay scene, the
// visual-only bus of the garage, the bus container of the gameplay scene and the speed gauge.
//
// A bus's origin is on the ground under the middle of its body, +Z to the front. A driveable bus
// carries a rigid body, a VehicleController, an Autopilot and the level's score keeper
// (playercontroller) on its root, and these children:
// "Shell" (solid collider tagged "Player"), "SitCar" (solid collider tagged "sitcar"), "Challan" (a
// small trigger tagged "challan" at the middle), "Bodywork" (the body visuals, which lean under
// braking and cornering, with "PoliceLightBar" on the roof, its "PoliceLamps" shown while the
// siren is on), "DriverSeat" (the cockpit view), and "WheelFL", "WheelFR", "WheelRL", "WheelRR".
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/scene_object.h"

class Engine;
#include "platform/vehicle_kit.h"

struct BusSpec {
    std::string name;
    Colour colour;
    Colour trim;               // roof and stripe
    Vec3 size_m;               // width, height, length
    float mass_kg;
    float wheelbase_m;
    VehicleTuning tuning;
};

// Bus `bus_number` (1..5); any other number gives bus 1, with one error line.
const BusSpec& bus_spec(int bus_number);
// The garage's prices: entry n - 2 is the price of bus n (bus 1 is free), dearer as they get faster.
const std::vector<int>& bus_prices();

SceneObject& build_driveable_bus(Engine& engine, SceneObject* parent, int bus_number);
SceneObject& build_showcase_bus(Engine& engine, SceneObject* parent, int bus_number);
// Bus `bus_number` as placement moves it (a scene without driving, a test): its "Shell", "SitCar"
// and "Challan" colliders on a kinematic body that gravity leaves alone; no wheels, driver or looks.
SceneObject& build_placed_bus(Engine& engine, SceneObject* parent, std::string name, int bus_number);

// The object named "Ghost" holding a ghost of each bus, "Ghost Bus n" as child n - 1, all hidden,
// with the GhostBus that shows the one of the kept best run: the bus's looks made see-through, a
// heading mark on the minimap, no collider.
SceneObject& build_ghost_buses(Engine& engine);

// The object named "Cars" holding the five driveable buses, bus n as child n - 1, all hidden,
// with the VehicleManagerScript that shows the selected one.
SceneObject& build_bus_container(Engine& engine);

// The speed gauge at the bottom of the screen: a dial, a needle and a readout fed by SpeedMeter.
SceneObject& build_speed_gauge(Engine& engine, SceneObject* canvas);
