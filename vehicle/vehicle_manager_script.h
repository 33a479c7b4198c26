#pragma once
// Shows the bus chosen in the garage among the gameplay scene's buses and publishes it.
#include <vector>

#include "platform/behaviour.h"

class VehicleManagerScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "VehicleManagerScript";
    static void describe(Kind<VehicleManagerScript>& kind);
    void on_start_first() override;

    std::vector<Ref<>> Cars;  // every bus in bus-number order: entry k is bus k + 1

    static inline Ref<> SelectedCar;
    static inline int car_no = 0;  // index of the selected bus in `Cars`
};
