#pragma once
// The map pointer: follows the selected bus across the map at its own height and turns with the
// bus's heading.
#include "platform/behaviour.h"

class CarPointerScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "CarPointerScript";
    static void describe(Kind<CarPointerScript>& kind);
    void on_start() override;
    void on_frame() override;

private:
    Ref<> CarsParent;
    Ref<> SelectedCar;
};
