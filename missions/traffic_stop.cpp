#include "missions/traffic_stop.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/traffic_steps.h"
#include "missions/wheelrotation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(TrafficStop);

void TrafficStop::describe(Kind<TrafficStop>& kind) {
    kind.wants(Callback::trigger);
    kind.op("StopCarClicked", &TrafficStop::StopCarClicked);
    kind.op("WheelRotationFalse", &TrafficStop::WheelRotationFalse);
    kind.op("WheelRotationTrue", &TrafficStop::WheelRotationTrue);
    kind.shared("TrafficCar", &TrafficStop::TrafficCar);
    kind.field("stopcarButton", &TrafficStop::stopcarButton);
    kind.field("stopcarbuttonimage", &TrafficStop::stopcarbuttonimage);
    kind.field("parkingpath", &TrafficStop::parkingpath);
    kind.field("car", &TrafficStop::car);
    kind.field("onlyDuringPoliceStop", &TrafficStop::onlyDuringPoliceStop);
    kind.field("driver", &TrafficStop::driver).may_be_unset();  // a passing car has none
}

// A car met on the way drives on past the bus: only its button's press halts it. A police stop's
// own car, which the bus comes up behind, halts to be flagged down.
void TrafficStop::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kSitcar || is_stop_over()) return;
    if (!onlyDuringPoliceStop) pause_mover(object());
    if (is_button_wanted()) show_field(stopcarButton, field_label(*this, &TrafficStop::stopcarButton));
    TrafficCar = object();
    log_debug("traffice is stop by car");
    car = object();
    if (!onlyDuringPoliceStop) WheelRotationFalse();
}

void TrafficStop::on_trigger_leave(Collider& other) {
    if (other.object().tag() != tags::kSitcar) return;
    resume_mover(object());
    hide_field(stopcarButton, field_label(*this, &TrafficStop::stopcarButton));
    WheelRotationTrue();
    SceneObject* path = parkingpath.get();
    if (!path || !path->is_shown()) return;
    path->hide();
    if (SceneObject* flagged = TrafficCar.get()) resume_mover(*flagged);
    if (UiImage* image = stopcarbuttonimage.get()) image->set_enabled(true);
    else check_field(false, field_label(*this, &TrafficStop::stopcarbuttonimage));
}

void TrafficStop::StopCarClicked() {
    if (SceneObject* flagged = TrafficCar.get()) {
        SceneObject* path_parent = flagged->child(child_names::kParkingPathParent);
        if (SceneObject* path = path_parent ? path_parent->child(0) : nullptr) path->show();
        pause_mover(*flagged);
    } else {
        log_error("TrafficStop.TrafficCar: no car has been come up to; the stop-car button does nothing to a car");
    }
    hide_field(stopcarButton, field_label(*this, &TrafficStop::stopcarButton));
    if (UiImage* image = stopcarbuttonimage.get()) image->set_enabled(false);
    else check_field(false, field_label(*this, &TrafficStop::stopcarbuttonimage));
    log_debug("Working");
}

bool TrafficStop::is_stop_over() const {
    const PassengerBoarding* found = driver.get();
    return found && found->has_boarded();
}

// A stop's own car wants the button until it has been flagged down (the button's image goes off
// then and stays off once the stop is over): a bus put back behind it later must not be offered
// a stop that is done. A police stop is under way while its car is shown (its mission has begun)
// and its button's image is on (its car not yet flagged down).
bool TrafficStop::is_button_wanted() const {
    if (!onlyDuringPoliceStop) {
        const UiImage* image = stopcarbuttonimage.get();
        return !image || image->is_enabled();
    }
    for (const TrafficStop* stop : engine().find_all<TrafficStop>()) {
        const UiImage* image = stop->stopcarbuttonimage.get();
        if (!stop->onlyDuringPoliceStop && image && image->is_enabled()) return true;
    }
    return false;
}

void TrafficStop::WheelRotationFalse() { set_wheels_spinning(false); }
void TrafficStop::WheelRotationTrue() { set_wheels_spinning(true); }

void TrafficStop::set_wheels_spinning(bool spinning) {
    SceneObject* own_car = car.get();
    if (!check_field(own_car != nullptr, field_label(*this, &TrafficStop::car))) return;
    if (wheelrotation* spinner = own_car->get<wheelrotation>()) spinner->set_enabled(spinning);
    else log_error("scene content: car \"" + own_car->name() + "\" has no wheelrotation");
}
