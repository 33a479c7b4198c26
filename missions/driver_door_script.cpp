/*
 * Keeps every bus told who gets out of it, and handles the exit button for the selected one. The
 * driver is handed out as rider at the start, and the valet replaces him on the first frame he is
 * shown. The exit button then works through the selected bus's controller, which holds that rider.
 * The joystick follows whoever is on foot, frame by frame.
 */
#include "missions/driver_door_script.h"

#include <cmath>

#include "game/bus_freeze.h"
#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/scene_lookup.h"
#include "game/selected_bus.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(DriverDoorScript);

void DriverDoorScript::describe(Kind<DriverDoorScript>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.op("ExitCarButtonClicked", &DriverDoorScript::ExitCarButtonClicked);
    kind.field("cars", &DriverDoorScript::cars);
    kind.field("driver", &DriverDoorScript::driver);
    kind.field("valet", &DriverDoorScript::valet);
    kind.field("joystick", &DriverDoorScript::joystick);
    kind.field("exit_buttons", &DriverDoorScript::exit_buttons);
}

void DriverDoorScript::on_start() { give_buses_rider(driver); }

// The walking stick shows only while someone walks (not through the hand-over). The valet appears
// at the end of the hand-over; from then on he is the one who gets in and out.
void DriverDoorScript::on_frame() {
    const bool driver_out = driver && driver->is_shown();
    const bool valet_out = valet && valet->is_shown();
    if (SceneObject* stick = joystick.get(); stick && stick->is_shown_self() != (driver_out || valet_out))
        stick->set_shown(driver_out || valet_out);
    // A one-way latch: the valet is handed over once, and hiding him later, as when he gets in,
    // does not bring the driver back as rider.
    if (valet_drives_ || !valet_out) return;
    valet_drives_ = true;
    give_buses_rider(valet);
}

// Every bus under the parent gets the rider, not only the selected one, so the stored bus number
// plays no part here. Children without a vehicle controller are passed over.
void DriverDoorScript::give_buses_rider(const Ref<>& rider) {
    const SceneObject* parent = cars.get();
    if (!check_field(parent != nullptr, field_label(*this, &DriverDoorScript::cars))) return;
    for (SceneObject* bus : parent->children())
        if (auto* controller = bus->get<VehicleController>()) controller->rider = rider;
}

SceneObject* DriverDoorScript::selected_bus() const {
    const SceneObject* parent = cars.get();
    // An empty parent must be caught here, since selected_bus_index answers 0 even for no buses.
    if (!check_field(parent != nullptr && parent->child_count() > 0, field_label(*this, &DriverDoorScript::cars))) return nullptr;
    // A missing key reads as 1 and logs nothing; a stored 7 among 5 buses logs a line and gives
    // child 0.
    const int number = engine().store().get_int(keys::kSelectedBus, 1);
    return parent->children()[selected_bus_index(number, parent->child_count(), kKindName)];
}

void DriverDoorScript::ExitCarButtonClicked() {
    SceneObject* bus = selected_bus();
    auto* controller = bus ? bus->get<VehicleController>() : nullptr;
    if (!check_field(controller != nullptr, "DriverDoorScript: the selected bus's vehicle controller")) return;
    const auto* body = bus->get<RigidBody>();
    // A frozen bus skips the speed test. Otherwise the speed counts in either direction, so
    // reversing at 2 m/s refuses the exit just as driving forward does.
    const bool frozen = body && body->is_kinematic();
    if (!frozen && std::abs(controller->forward_speed_mps()) > kExitBelow_mps) return;
    controller->ExitVehicle();
    // The controller is asked whether the driver really got out; if not, the controls stay and the
    // bus is not frozen.
    if (!controller->is_driver_out()) return;
    set_bus_frozen(*bus, true);
    if (LevelControl* level = level_control(engine())) level->hide_driving_controls();
    show_field(joystick, field_label(*this, &DriverDoorScript::joystick));
    for (size_t i = 0; i < exit_buttons.size(); ++i)
        hide_field(exit_buttons[i], "DriverDoorScript.exit_buttons[" + std::to_string(i) + "]");
}

