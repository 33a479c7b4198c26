/*
 * Runs the hotel bay from arrival to the hand-over to the valet. Entering the trigger arms the
 * bay, each frame then fills the meter while the bus fits the outline, and a full meter runs the
 * parked step. Leaving disarms the bay and empties the meter. The fill and `isparkingtrue`
 * together are the whole state, and the dialog's OK button then wakes the valet's zone.
 */
#include "missions/hotel_parking_script.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/scene_lookup.h"
#include "missions/hotel_meter.h"
#include "missions/parkingboy_script.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(HotelParkingScript);

void HotelParkingScript::describe(Kind<HotelParkingScript>& kind) {
    kind.wants(Callback::frame | Callback::trigger);
    kind.op("PlayerParkingPostionTransform", &HotelParkingScript::PlayerParkingPostionTransform);
    kind.op("OKhotelparkingobjectivedialougeclicked", &HotelParkingScript::OKhotelparkingobjectivedialougeclicked);
    kind.field("parkingimage", &HotelParkingScript::parkingimage);
    kind.field("car1", &HotelParkingScript::car1);
    kind.field("car2", &HotelParkingScript::car2);
    kind.field("car3", &HotelParkingScript::car3);
    kind.field("car4", &HotelParkingScript::car4);
    kind.field("car5", &HotelParkingScript::car5);
    kind.field("parkingimageobject", &HotelParkingScript::parkingimageobject);
    kind.field("exitcarbutton", &HotelParkingScript::exitcarbutton);
    kind.field("hotelparkingpath", &HotelParkingScript::hotelparkingpath);
    kind.field("hotelparkingobjectivedialouge", &HotelParkingScript::hotelparkingobjectivedialouge);
    kind.field("parkingboypath", &HotelParkingScript::parkingboypath);
}

void HotelParkingScript::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kSitcar) return;
    // The fit needs this box before the first frame that fills the meter; with none watched, a bay
    // with an outline never counts the bus as parked.
    Fit.watch(other);
    set_meter_on(parkingimage, true, field_label(*this, &HotelParkingScript::parkingimage));
    isparkingtrue = true;
}

// Whatever left, the bay is as before parking; a bus frozen here stays frozen, and the exit-car
// button and the objective dialog stay as they are.
void HotelParkingScript::on_trigger_leave(Collider&) {
    isparkingtrue = false;
    reset_meter(parkingimage, field_label(*this, &HotelParkingScript::parkingimage));
    show_field(parkingimageobject, field_label(*this, &HotelParkingScript::parkingimageobject));
    show_field(hotelparkingpath, field_label(*this, &HotelParkingScript::hotelparkingpath));
    hide_field(parkingboypath, field_label(*this, &HotelParkingScript::parkingboypath));
}

// Frames that start with a full meter do nothing, so parking happens once per fill.
void HotelParkingScript::on_frame() {
    // Runs ahead of the early return, so the goal is also cleared after the bus has left. It sees
    // the fill as the previous frame left it.
    mark_goal_while_filling(parkingimageobject.get(), parkingimage);
    // With frames of 0.4 s the fill goes 0.4, 0.8, 1.0; the third frame parks the bus and the
    // fourth stops here.
    if (meter_fill(parkingimage) >= 1.0f || !isparkingtrue) return;
    grow_meter_within(parkingimage, Fit, object(), engine().time().dt);
    PlayerParkingPostionTransform();
}

void HotelParkingScript::PlayerParkingPostionTransform() {
    // Called on every filling frame and does nothing until the meter is full. The exact comparison
    // works because the image keeps its fill within 0..1, so the last step lands on 1.0 itself.
    if (meter_fill(parkingimage) != 1.0f) return;
    if (LevelControl* level = level_control(engine())) level->hide_driving_controls();
    // Only the image is switched off; the fill stays at 1. Emptying it here would start a new fill
    // on the next frame, since `isparkingtrue` is still set, and park the bus again.
    set_meter_on(parkingimage, false, field_label(*this, &HotelParkingScript::parkingimage));
    freeze_selected_bus();
    hide_field(parkingimageobject, field_label(*this, &HotelParkingScript::parkingimageobject));
    show_field(exitcarbutton, field_label(*this, &HotelParkingScript::exitcarbutton));
    hide_field(hotelparkingpath, field_label(*this, &HotelParkingScript::hotelparkingpath));
    show_field(parkingboypath, field_label(*this, &HotelParkingScript::parkingboypath));
    show_field(hotelparkingobjectivedialouge, field_label(*this, &HotelParkingScript::hotelparkingobjectivedialouge));
}

// A stored number outside 1..5 freezes no bus; the rest of the parked step still happens.
void HotelParkingScript::freeze_selected_bus() {
    // A missing key reads as bus 1, so that bus is frozen when nothing was stored.
    const int bus_number = engine().store().get_int(keys::kSelectedBus, 1);
    if (bus_number < 1 || bus_number > static_cast<int>(cars().size())) return;
    // Bus 3 is entry 2, the field car3; the line for an unset one names it by the bus number.
    const Ref<RigidBody>& car = *cars()[bus_number - 1];
    if (RigidBody* body = car.get()) body->set_kinematic(true);
    else check_field(false, "HotelParkingScript.car" + std::to_string(bus_number));
}

// A scene without a valet still gets its dialog closed, which is why the return comes after the
// hiding.
void HotelParkingScript::OKhotelparkingobjectivedialougeclicked() {
    ParkingboyScript* valet = engine().find_first<ParkingboyScript>();
    if (valet) show_field(valet->arrow, "ParkingboyScript.arrow");
    hide_field(hotelparkingobjectivedialouge, field_label(*this, &HotelParkingScript::hotelparkingobjectivedialouge));
    if (!valet) return;
    // The valet's zone is switched on only once the player has confirmed the dialog. Leaving the
    // bay does not switch it, or the arrow, off again.
    if (Collider* zone = valet->object().get<Collider>()) zone->set_enabled(true);
    else check_field(false, "ParkingboyScript's box collider");
}
