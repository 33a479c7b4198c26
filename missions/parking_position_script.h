#pragma once
// The passenger stop bay. Once the bus is parked it shows the door button and waits for the
// player; the press starts the passenger's walk to the bus. The first arrival at any stop's end
// volume sends the bus on: the driving camera comes back, the buses are released, the terminal
// bay appears and this bay leaves the scene.
#include "missions/parking_bay.h"

class ParkingPositionScript final : public ParkingBay {
public:
    static constexpr const char* kKindName = "ParkingPositionScript";
    static void describe(Kind<ParkingPositionScript>& kind);

    // The door button's press: the passenger walks to the bus.
    void DoorOpenButtonClicked();

    // Filled in by the level template.
    Ref<> OpenGateButton;  // the door button, shown once the bus is parked
    Ref<> FinalPosition;   // the terminal bay, shown when the stop is finished

    // Arrivals at the end of the stop passenger's walk, for every stop bay.
    static inline int PassengerCount = 0;

private:
    int& passenger_count() override { return PassengerCount; }
    void on_parked() override;
    void DriveBusAgain() override;
};
