#pragma once
// The end of the terminal passenger's walk: an arrival here completes the level.
#include "missions/final_position_script.h"
#include "missions/passenger_end_volume.h"

class PassengerEndPositionFinalPosition final : public PassengerEndVolume<FinalPositionScript> {
public:
    static constexpr const char* kKindName = "PassengerEndPositionFinalPosition";
    static void describe(Kind<PassengerEndPositionFinalPosition>& kind) { describe_volume(kind); }
};
