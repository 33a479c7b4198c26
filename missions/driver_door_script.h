#pragma once
// The hotel's wiring around the driver's door, which the four hotel classes leave to the level:
// the exit-car button gets the driver out beside the door (the bus, frozen in the hotel bay,
// stays frozen; the joystick shows), the valet takes the driver's place once he appears after the
// hand-over (the camera follows him and the bus waits for him); the enter-car button releases
// the bus through the bus's own playercontroller (the level binds it). The walking joystick shows while someone is on foot. Out of the hotel bay, the driver
// may only get out of a standing bus, which is then held until someone gets back in.
#include <vector>

#include "platform/behaviour.h"

class DriverDoorScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "DriverDoorScript";
    static void describe(Kind<DriverDoorScript>& kind);
    void on_start() override;
    void on_frame() override;

    void ExitCarButtonClicked();

    // Filled in by the level template.
    Ref<> cars;           // the bus parent: child n - 1 is bus n
    Ref<> driver;         // the walking driver who gets out at the hotel
    Ref<> valet;          // the walking valet shown after the hand-over
    Ref<> joystick;       // the on-screen joystick used for walking, shown while someone walks
    std::vector<Ref<>> exit_buttons;  // all hidden while someone is out of the bus

    static constexpr float kExitBelow_mps = 1.0f;

private:
    SceneObject* selected_bus() const;
    void give_buses_rider(const Ref<>& rider);

    bool valet_drives_ = false;
};
