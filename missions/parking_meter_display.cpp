/*
 * Ties the meter image and its label to a fill above zero, rechecked each frame; without a meter
 * both stay untouched.
 */
#include "missions/parking_meter_display.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ParkingMeterDisplay);

void ParkingMeterDisplay::describe(Kind<ParkingMeterDisplay>& kind) { kind.wants(Callback::frame); }

void ParkingMeterDisplay::on_frame() {
    UiImage* meter = Meter.get();
    if (!meter) return;
    const bool filling = meter->fill_amount() > 0.0f;
    meter->set_enabled(filling);
    if (SceneObject* label = Label.get()) label->set_shown(filling);
}
