#pragma once
// The terminal bay, hidden until the stop is finished. Once the bus is parked the door opens by
// itself 1.5 s later and the terminal's passengers appear and walk away from the bus; the first
// arrival at the terminal's end volume completes the level. The cameras stay swapped and the
// buses frozen behind the level-complete dialog.
#include "missions/parking_bay.h"

class FinalPositionScript final : public ParkingBay {
public:
    static constexpr const char* kKindName = "FinalPositionScript";
    static void describe(Kind<FinalPositionScript>& kind);

    // Run by a delayed call once the bus is parked: the passengers appear and walk.
    void DoorOpenButtonClicked();

    // Arrivals at the end of the terminal passenger's walk, for every terminal bay.
    static inline int PassengerCount = 0;

    // Filled in by the level template: the passenger group, hidden until the door opens.
    Ref<> Characters;

private:
    int& passenger_count() override { return PassengerCount; }
    void on_parked() override;
    void DriveBusAgain() override;
};
