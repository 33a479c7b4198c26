/*
 * Reads the stored bus number, turns it into an index into Cars, publishes both the index and the
 * bus through shared statics, and shows that bus.
 */
#include "vehicle/vehicle_manager_script.h"

#include <string>

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "game/selected_bus.h"

BUSDRIVE_REGISTER_BEHAVIOUR(VehicleManagerScript);

void VehicleManagerScript::describe(Kind<VehicleManagerScript>& kind) {
    kind.wants(Callback::scene_start_first);
    kind.shared("SelectedCar", &SelectedCar);
    kind.shared("car_no", &car_no);
}

// The other buses keep the state the scene gives them (hidden).
void VehicleManagerScript::on_start_first() {
    // Holds the bus number only until it is replaced by an index below; the empty-list branch
    // subtracts one by hand for the same reason.
    car_no = engine().store().get_int(keys::kSelectedBus, 0);
    log_debug(std::to_string(car_no));
    if (Cars.empty()) {
        car_no -= 1;
        log_error("VehicleManagerScript: no buses in Cars; none shown");
        return;
    }
    // Needs a non-empty Cars, which the return above ensures.
    car_no = static_cast<int>(selected_bus_index(car_no, Cars.size(), "VehicleManagerScript"));
    SelectedCar = Cars[car_no];
    if (SceneObject* bus = SelectedCar.object()) bus->show();
    else log_error("VehicleManagerScript: Cars entry " + std::to_string(car_no) + " is empty");
}
