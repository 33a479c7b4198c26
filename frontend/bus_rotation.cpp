/*
 * Adds one frame's share of the turn to the object's z angle.
 */
#include "frontend/bus_rotation.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BusRotation);

void BusRotation::describe(Kind<BusRotation>& kind) {
    kind.wants(Callback::frame);
    kind.field("speed", &BusRotation::speed);
}

void BusRotation::on_frame() {
    // At speed 0.5 and dt 0.02 this is 3.6 degrees.
    const float turn_deg = 360.0f * speed * engine().time().dt;
    object().set_local_euler_deg({0.0f, 0.0f, object().local_euler_deg().z + turn_deg});
}
