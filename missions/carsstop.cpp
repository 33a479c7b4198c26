#include "missions/carsstop.h"

#include "game/game_keys.h"
#include "game/traffic_steps.h"
#include "missions/traffic_stop.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(carsstop);

void carsstop::describe(Kind<carsstop>& kind) { kind.wants(Callback::trigger); }

void carsstop::on_trigger_enter(Collider& other) {
    SceneObject& car = other.object();
    if (car.tag() != tags::kTrafficstop) return;
    log_debug("cars stop");
    pause_mover(car);
    log_debug("traffic stop");
    switch_all_wheels(false);
}

void carsstop::on_trigger_leave(Collider& other) {
    SceneObject& car = other.object();
    if (car.tag() != tags::kTrafficstop) return;
    resume_mover(car);
    switch_all_wheels(true);
}

// Reaches every active TrafficStop in the scene, not only the car in the zone. The search runs
// only when a car comes or goes, never per frame.
void carsstop::switch_all_wheels(bool spinning) {
    for (TrafficStop* stop : engine().find_all<TrafficStop>()) {
        if (!stop->is_active()) continue;
        if (spinning) stop->WheelRotationTrue();
        else stop->WheelRotationFalse();
    }
}
