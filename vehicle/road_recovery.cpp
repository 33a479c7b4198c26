#include "vehicle/road_recovery.h"

#include "game/road.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(RoadRecovery);

void RoadRecovery::describe(Kind<RoadRecovery>& kind) {
    kind.wants(Callback::frame);
    kind.op("ResetToRoad", &RoadRecovery::ResetToRoad);
    kind.field("message", &RoadRecovery::message).may_be_unset();  // a scene without a message line
}

bool RoadRecovery::is_driven() const {
    const VehicleController* vehicle = object().get<VehicleController>();
    return vehicle && vehicle->is_driven() && !vehicle->is_driver_out();
}

void RoadRecovery::on_frame() {
    if (message_left_s_ > 0.0f) {
        message_left_s_ -= engine().time().dt;
        if (SceneObject* line = message.object(); line && message_left_s_ <= 0.0f) line->hide();
    }
    if (!is_driven()) return;
    if (object().position().y < kFallen_m) {
        if (back_to_road()) say("The bus fell off the world: back on the road");
    } else if (engine().services().key_went_down(Key::reset)) {
        ResetToRoad();
    }
}

void RoadRecovery::ResetToRoad() {
    if (!is_driven()) return;
    if (back_to_road()) {
        say("Reset: back in the right-hand lane, facing along the road");
    } else if (VehicleController* vehicle = object().get<VehicleController>()) {
        vehicle->ResetVehicle();
        say("Reset: the bus stands upright");
    }
}

bool RoadRecovery::back_to_road() {
    const LevelRoad* level = engine().find_first_quiet<LevelRoad>();
    VehicleController* vehicle = object().get<VehicleController>();
    if (!level || !vehicle) return false;
    const float along_m = level->road.along_nearest(object().position());
    vehicle->put_at(level->road.lane_point(along_m) + Vec3(0.0f, kDropHeight_m, 0.0f), level->road.heading_deg_at(along_m));
    return true;
}

void RoadRecovery::say(const std::string& text) {
    SceneObject* line = message.object();
    if (!line) return;
    if (UiText* shown = line->get<UiText>()) shown->text = text;
    line->show();
    message_left_s_ = kMessageShown_s;
}
