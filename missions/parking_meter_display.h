#pragma once
// How a bay's fill meter looks: the bar and its label show only while the meter is filling. The
// bays leave the meter's object shown, at an empty fill, from the moment the bus is parked; an
// empty bar under the parking camera and over the level's dialogs would only puzzle a player.
#include "platform/behaviour.h"
#include "platform/components.h"

class ParkingMeterDisplay final : public Behaviour {
public:
    static constexpr const char* kKindName = "ParkingMeterDisplay";
    static void describe(Kind<ParkingMeterDisplay>& kind);
    void on_frame() override;

    Ref<UiImage> Meter;  // the meter on this object
    Ref<> Label;         // its caption
};
