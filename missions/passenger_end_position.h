#pragma once
// The end of the stop passenger's walk: an arrival here finishes every stop bay.
#include "missions/parking_position_script.h"
#include "missions/passenger_end_volume.h"

class PassengerEndPosition final : public PassengerEndVolume<ParkingPositionScript> {
public:
    static constexpr const char* kKindName = "PassengerEndPosition";
    static void describe(Kind<PassengerEndPosition>& kind) { describe_volume(kind); }
};
