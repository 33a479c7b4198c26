/*
 * Schedules one delayed call at scene start that enables each collider in the list.
 */
#include "missions/enable_traffic_colliders.h"

#include <string>

#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(EnableTrafficColliders);

void EnableTrafficColliders::describe(Kind<EnableTrafficColliders>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("EnableBoxCollidersOfTrafficCars", &EnableTrafficColliders::EnableBoxCollidersOfTrafficCars);
}

// The string must match the name registered in describe, so a rename has to change both.
void EnableTrafficColliders::on_start() { invoke("EnableBoxCollidersOfTrafficCars", kDelay_s); }

void EnableTrafficColliders::EnableBoxCollidersOfTrafficCars() {
    for (size_t index = 0; index < trafficCars.size(); ++index) {
        // An unset entry is reported with its index and the loop goes on to the remaining cars.
        if (Collider* box = trafficCars[index].get()) box->set_enabled(true);
        else check_field(false, "EnableTrafficColliders.trafficCars[" + std::to_string(index) + "]");
    }
}
