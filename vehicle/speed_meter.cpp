/*
 * Turns the stored signed speed into an unsigned reading each frame, then drives the text and the
 * needle from it; either may be unset.
 */
#include "vehicle/speed_meter.h"

#include <cmath>
#include <string>

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/math.h"

BUSDRIVE_REGISTER_BEHAVIOUR(SpeedMeter);

void SpeedMeter::describe(Kind<SpeedMeter>& kind) { kind.wants(Callback::frame); }

// No clamp on the needle: 250 shown turns it to -200 degrees.
void SpeedMeter::on_frame() {
    BusSpeed = std::abs(3.0f * engine().store().get_float(keys::kBusSpeed, 0.0f));
    if (UiText* readout = busSpeedText.get()) readout->text = std::to_string(truncate_for_display(BusSpeed));
    // A stored -10 reads 30, and 30 / 100 * -160 * 0.5 turns the needle to -24 degrees.
    finalAngle = BusSpeed / maxSpeed * maxAngle * 0.5f;
    if (SceneObject* dial = needle.object()) dial->set_local_euler_deg({0.0f, 0.0f, finalAngle});
}
