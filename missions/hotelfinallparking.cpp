#include "missions/hotelfinallparking.h"

#include "game/bus_freeze.h"
#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/scene_lookup.h"
#include "missions/hotel_meter.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(Hotelfinallparking);

namespace {
constexpr float kCompleteAfter_s = 6.0f;
}  // namespace

void Hotelfinallparking::describe(Kind<Hotelfinallparking>& kind) {
    kind.wants(Callback::frame | Callback::trigger);
    kind.op("ShowgameComplete", &Hotelfinallparking::ShowgameComplete);
    kind.field("parkingimage", &Hotelfinallparking::parkingimage);
    kind.field("car1", &Hotelfinallparking::car1);
    kind.field("car2", &Hotelfinallparking::car2);
    kind.field("car3", &Hotelfinallparking::car3);
    kind.field("car4", &Hotelfinallparking::car4);
    kind.field("car5", &Hotelfinallparking::car5);
    kind.field("car1com", &Hotelfinallparking::car1com);
    kind.field("car2com", &Hotelfinallparking::car2com);
    kind.field("car3com", &Hotelfinallparking::car3com);
    kind.field("car4com", &Hotelfinallparking::car4com);
    kind.field("car5com", &Hotelfinallparking::car5com);
}

void Hotelfinallparking::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kSitcar) return;
    Fit.watch(other);
    set_meter_on(parkingimage, true, field_label(*this, &Hotelfinallparking::parkingimage));
    Isfinalparking = true;
}

void Hotelfinallparking::on_trigger_leave(Collider&) {
    Isfinalparking = false;
    reset_meter(parkingimage, field_label(*this, &Hotelfinallparking::parkingimage));
}

void Hotelfinallparking::on_frame() {
    // The wait before the dialog would otherwise leave a player with no controls and no word. The
    // banner comes the frame after parking, once the guide has put away its parking hint.
    if (completion_scheduled_ && !banner_shown_) {
        banner_shown_ = true;
        set_named_text_enabled(engine(), names::kLevelEnd, true);
    }
    mark_goal_while_filling(object().child(child_names::kParkingPath), parkingimage);
    if (meter_fill(parkingimage) < 1.0f && Isfinalparking)
        grow_meter_within(parkingimage, Fit, object(), engine().time().dt);
    if (meter_fill(parkingimage) != 1.0f || !Isfinalparking) return;
    hold_parked_bus();
    LevelControl* level = level_control(engine());
    if (level) level->hide_driving_controls();
    set_meter_on(parkingimage, false, field_label(*this, &Hotelfinallparking::parkingimage));
    if (SceneObject* path = object().child(child_names::kParkingPath)) path->hide();
    if (!completion_scheduled_) {
        completion_scheduled_ = true;
        if (level) level->stop_clock();  // the level is won: the wait for the dialog is free
        invoke("ShowgameComplete", kCompleteAfter_s);
    }
}

// Repeated every parked frame: the turn is per frame, so it runs faster at a higher frame rate.
// A stored number outside 1..5 neither freezes nor turns a bus.
void Hotelfinallparking::hold_parked_bus() {
    const std::array<const Ref<>*, 5> buses{&car1, &car2, &car3, &car4, &car5};
    const std::array<const Ref<>*, 5> turned{&car1com, &car2com, &car3com, &car4com, &car5com};
    const int bus_number = engine().store().get_int(keys::kSelectedBus, 1);
    if (bus_number < 1 || bus_number > static_cast<int>(buses.size())) return;
    const std::string label = "Hotelfinallparking.car" + std::to_string(bus_number);
    // The frozen object and the turned one are separate references, each checked on its own, so an
    // unset one does not stop the other's step.
    if (SceneObject* bus = buses[bus_number - 1]->get(); check_field(bus != nullptr, label)) set_bus_frozen(*bus, true);
    if (SceneObject* turning = turned[bus_number - 1]->get(); check_field(turning != nullptr, label + "com")) {
        // Adds to the current yaw and writes x and z back as read, so the turn builds up: ten
        // parked frames give ten times kTurnPerFrame_deg.
        const Vec3 angles = turning->euler_deg();
        turning->set_euler_deg({angles.x, angles.y + kTurnPerFrame_deg, angles.z});
    }
}

// Straight to the complete dialog: no advert, no waiting image; the banner of the wait goes.
void Hotelfinallparking::ShowgameComplete() {
    set_named_text_enabled(engine(), names::kLevelEnd, false);
    if (LevelControl* level = level_control(engine())) level->complete_now();
}
