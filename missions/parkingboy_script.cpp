/*
 * Plays the valet hand-over by showing and hiding level objects, with no state flag of its own:
 * progress lies in which objects are shown and which colliders are on. A trigger entry opens the
 * dialog, and its button calls parkingboyokbuttonclicked, which sets the scene and starts two
 * independent timers. One is the keychange routine, the other a delayed call of
 * parkingboyscripthandler, which ends the scene.
 */
#include "missions/parkingboy_script.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "missions/hotel_parking_script.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ParkingboyScript);

namespace {
// Has to stay below kHandOverLasts_s, or the key would pass after the hand-over camera has gone.
// As set, the valet is seen holding it for 1.8 s.
constexpr float kKeyPassesAfter_s = 1.2f;
constexpr float kHandOverLasts_s = 3.0f;

// Disables the component alone, so the holder object stays shown. The label names the collider in
// the report when the holder has none.
void switch_off_box_collider(const SceneObject& holder, std::string_view label) {
    if (Collider* box = holder.get<Collider>()) box->set_enabled(false);
    else check_field(false, label);
}
}  // namespace

void ParkingboyScript::describe(Kind<ParkingboyScript>& kind) {
    kind.wants(Callback::trigger);
    kind.op("parkingboyokbuttonclicked", &ParkingboyScript::parkingboyokbuttonclicked);
    // invoke finds the handler by this name, so the string here and the one in
    // parkingboyokbuttonclicked must change together.
    kind.op("parkingboyscripthandler", &ParkingboyScript::parkingboyscripthandler);
    kind.field("fakeparkingboy", &ParkingboyScript::fakeparkingboy);
    kind.field("parkingboyoriginal", &ParkingboyScript::parkingboyoriginal);
    kind.field("myplayer", &ParkingboyScript::myplayer);
    kind.field("parkingboydialouge", &ParkingboyScript::parkingboydialouge);
    kind.field("parkingboycamerapivot", &ParkingboyScript::parkingboycamerapivot).may_be_unset();  // no step uses it
    kind.field("parkingboypath", &ParkingboyScript::parkingboypath);
    kind.field("finalparkingpath", &ParkingboyScript::finalparkingpath);
    kind.field("parkingboyoriginalcom", &ParkingboyScript::parkingboyoriginalcom).may_be_unset();  // no step uses it
    kind.field("arrow", &ParkingboyScript::arrow);
    kind.field("parkingcharacters", &ParkingboyScript::parkingcharacters);
    kind.field("parkingcamera", &ParkingboyScript::parkingcamera);
    kind.field("maincamerahandle", &ParkingboyScript::maincamerahandle);
    kind.field("businessmankey", &ParkingboyScript::businessmankey);
    kind.field("valletboykey", &ParkingboyScript::valletboykey);
}

// Every new entry opens the dialog again, until the zone's collider is switched off.
void ParkingboyScript::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kParkingboy) return;
    show_field(parkingboydialouge, field_label(*this, &ParkingboyScript::parkingboydialouge));
    log_debug("parking boy is here");
}

void ParkingboyScript::parkingboyokbuttonclicked() {
    show_field(parkingcharacters, field_label(*this, &ParkingboyScript::parkingcharacters));
    start(keychange());
    show_field(parkingcamera, field_label(*this, &ParkingboyScript::parkingcamera));
    hide_field(parkingboydialouge, field_label(*this, &ParkingboyScript::parkingboydialouge));
    hide_field(fakeparkingboy, field_label(*this, &ParkingboyScript::fakeparkingboy));
    hide_field(myplayer, field_label(*this, &ParkingboyScript::myplayer));
    hide_field(parkingboypath, field_label(*this, &ParkingboyScript::parkingboypath));
    hide_field(arrow, field_label(*this, &ParkingboyScript::arrow));
    // With the zone still live, another entry could reopen the dialog during the scene, and a
    // second acceptance would start a second routine and a second handler call.
    switch_off_box_collider(object(), "ParkingboyScript's box collider");
    // The hotel bay restores its earlier paths when a collider leaves, which would bring back
    // guidance this step has just put away. A level without such a bay skips this.
    if (HotelParkingScript* bay = engine().find_first<HotelParkingScript>())
        switch_off_box_collider(bay->object(), "HotelParkingScript's box collider");
    hide_field(maincamerahandle, field_label(*this, &ParkingboyScript::maincamerahandle));
    invoke("parkingboyscripthandler", kHandOverLasts_s);
}

Routine ParkingboyScript::keychange() {
    // The valet's key is not hidden here, so it has to start hidden, or both keys would show for
    // the first 1.2 s.
    show_field(businessmankey, field_label(*this, &ParkingboyScript::businessmankey));
    co_await wait_seconds(kKeyPassesAfter_s);
    hide_field(businessmankey, field_label(*this, &ParkingboyScript::businessmankey));
    show_field(valletboykey, field_label(*this, &ParkingboyScript::valletboykey));
}

// The standing valet and the walking player stay hidden: parkingboyoriginal is the figure that
// carries on from here.
void ParkingboyScript::parkingboyscripthandler() {
    hide_field(parkingcamera, field_label(*this, &ParkingboyScript::parkingcamera));
    show_field(maincamerahandle, field_label(*this, &ParkingboyScript::maincamerahandle));
    hide_field(parkingcharacters, field_label(*this, &ParkingboyScript::parkingcharacters));
    show_field(parkingboyoriginal, field_label(*this, &ParkingboyScript::parkingboyoriginal));
    show_field(finalparkingpath, field_label(*this, &ParkingboyScript::finalparkingpath));
}
