/*
 * Finds the selected bus once at scene start, then copies its x, z and heading to the pointer on
 * each frame. A selection stored later is not noticed until on_start runs again. If the parent is
 * missing or empty, SelectedCar is left unset and on_frame does nothing.
 */
#include "vehicle/car_pointer_script.h"

#include "game/game_keys.h"
#include "platform/engine.h"
#include "game/selected_bus.h"

BUSDRIVE_REGISTER_BEHAVIOUR(CarPointerScript);

void CarPointerScript::describe(Kind<CarPointerScript>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
}

void CarPointerScript::on_start() {
    CarsParent = engine().find_by_name(names::kCars);
    if (!CarsParent) return;
    // Bus numbers count from 1, which is also the default when none is stored.
    const int bus_number = engine().store().get_int(keys::kSelectedBus, 1);
    SceneObject& cars = *CarsParent.object();
    if (cars.child_count() == 0) return;
    SelectedCar = cars.child(selected_bus_index(bus_number, cars.child_count(), "CarPointerScript"));
}

// World placement: the pointer keeps its own height and tilt and always lies at 90 degrees roll.
void CarPointerScript::on_frame() {
    const SceneObject* bus = SelectedCar.object();
    if (!bus) return;
    SceneObject& pointer = object();
    const Vec3 bus_position = bus->position();
    pointer.set_position({bus_position.x, pointer.position().y, bus_position.z});
    pointer.set_euler_deg({pointer.euler_deg().x, bus->euler_deg().y, 90.0f});
}
