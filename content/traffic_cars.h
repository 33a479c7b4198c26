#pragma once
// Traffic cars: a few low-poly models and the driving car built from one. A traffic car's origin
// is on the ground under the middle of its body, +Z to the front. It carries a kinematic rigid
// body moved by its path mover, a solid box collider (switched off: the level's
// EnableTrafficColliders switches it on a second after the start), a wheelrotation spinning its
// four wheels "WheelFR", "WheelFL", "WheelRR", "WheelRL", and a TrafficFollow that keeps it
// behind whatever drives ahead.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

enum class CarModel { sedan, van, taxi, pickup, police };

struct CarShape {
    Vec3 size_m;          // width, height, length
    float wheel_radius_m;
};

const CarShape& car_shape(CarModel model);
// "sedan", "van", "taxi", "pickup", "police".
const std::vector<std::string>& car_model_names();
CarModel car_model_named(const std::string& name);

struct CarDrive {
    std::vector<Vec3> path;  // world points, in driving order
    float start_m = 0.0f;    // how far along the path the car stands at the start
    float speed_mps = 8.0f;
    bool loop = false;       // round and round; otherwise one way
    bool restart = false;    // one way, then from the first point again
    bool obeys_stop_zones = true;  // tagged "trafficstop", so stop zones halt it
};

// A driving traffic car under `parent`; `colour_seed` picks its paint. Returns the car's object.
SceneObject& build_traffic_car(Engine& engine, SceneObject& parent, std::string name, CarModel model,
                               const CarDrive& drive, int colour_seed);
// The car's solid box collider, the one EnableTrafficColliders switches on.
Collider& car_box_collider(SceneObject& car);
