#include "vehicle/reverse_indicator.h"

#include "game/game_keys.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ReverseIndicator);

void ReverseIndicator::describe(Kind<ReverseIndicator>& kind) { kind.wants(Callback::frame); }

// The stored speed is a third of the signed km/h, negative going backwards.
void ReverseIndicator::on_frame() {
    SceneObject* indicator = Indicator.get();
    if (!indicator) return;
    const float stored = engine().store().get_float(keys::kBusSpeed, 0.0f);
    indicator->set_shown(stored * 3.0f < -kReversing_kmh);
}
