/*
 * Each frame turns the stored bus speed into one figure in the player's chosen unit and feeds both
 * the readout and the needle from it, so the two agree.
 */
#include "vehicle/speed_meter.h"

#include <cmath>
#include <string>

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(SpeedMeter);

void SpeedMeter::describe(Kind<SpeedMeter>& kind) {
    kind.wants(Callback::frame);
    kind.field("busSpeedText", &SpeedMeter::busSpeedText);
    kind.field("needle", &SpeedMeter::needle);
    kind.field("unitText", &SpeedMeter::unitText);
}

// No clamp on the needle: 250 shown turns it to -200 degrees.
void SpeedMeter::on_frame() {
    BusSpeed = std::abs(3.0f * engine().store().get_float(keys::kBusSpeed, 0.0f));
    const bool mph = engine().services().settings.is_on(Setting::speed_in_mph);
    const float shown = mph ? BusSpeed / kKilometresPerMile : BusSpeed;
    if (UiText* readout = busSpeedText.get()) readout->text = std::to_string(truncate_for_display(shown));
    if (UiText* unit = unitText.get()) unit->text = mph ? "mph" : "km/h";
    // The needle follows the number shown, not the road speed: a stored -20 gives 60 km/h and -48
    // degrees, but about 37.3 mph and -29.8 degrees.
    finalAngle = shown / maxSpeed * maxAngle * 0.5f;
    if (SceneObject* dial = needle.object()) dial->set_local_euler_deg({0.0f, 0.0f, finalAngle});
}
