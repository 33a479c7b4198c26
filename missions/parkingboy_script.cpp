/*
 * Runs the valet hand-over as one button press followed by two delayed steps. The trigger opens
 * the dialog, and its OK handler swaps the scene over to the hand-over camera, starts the
 * keychange routine and schedules parkingboyscripthandler. The two delays run independently from
 * the same press, so their lengths have to keep the key change ahead of the return to the normal
 * camera.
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
// Both times count from the OK press, which leaves 3.0 - 1.2 = 1.8 s with the key in the valet's
// hand before the characters are hidden.
constexpr float kKeyPassesAfter_s = 1.2f;
constexpr float kHandOverLasts_s = 3.0f;

void switch_off_box_collider(const SceneObject& holder, std::string_view label) {
    if (Collider* box = holder.get<Collider>()) box->set_enabled(false);
    else check_field(false, label);
}
}  // namespace

void ParkingboyScript::describe(Kind<ParkingboyScript>& kind) {
    kind.wants(Callback::trigger);
    kind.op("parkingboyokbuttonclicked", &ParkingboyScript::parkingboyokbuttonclicked);
    kind.op("parkingboyscripthandler", &ParkingboyScript::parkingboyscripthandler);
}

// Every new entry opens the dialog again, until the zone's collider is switched off.
void ParkingboyScript::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kParkingboy) return;
    show_field(parkingboydialouge, "ParkingboyScript.parkingboydialouge");
    log_debug("parking boy is here");
}

void ParkingboyScript::parkingboyokbuttonclicked() {
    show_field(parkingcharacters, "ParkingboyScript.parkingcharacters");
    start(keychange());
    show_field(parkingcamera, "ParkingboyScript.parkingcamera");
    hide_field(parkingboydialouge, "ParkingboyScript.parkingboydialouge");
    hide_field(fakeparkingboy, "ParkingboyScript.fakeparkingboy");
    hide_field(myplayer, "ParkingboyScript.myplayer");
    hide_field(parkingboypath, "ParkingboyScript.parkingboypath");
    hide_field(arrow, "ParkingboyScript.arrow");
    switch_off_box_collider(object(), "ParkingboyScript's box collider");
    // The hotel bay is looked up in the scene because no field refers to it; if none is found,
    // this step is skipped without a report.
    if (HotelParkingScript* bay = engine().find_first<HotelParkingScript>())
        switch_off_box_collider(bay->object(), "HotelParkingScript's box collider");
    hide_field(maincamerahandle, "ParkingboyScript.maincamerahandle");
    // The call goes by name, so this string must stay equal to the one registered in describe.
    invoke("parkingboyscripthandler", kHandOverLasts_s);
}

// Runs alongside the scheduled handler: it shows the first key, gives up control at the wait, and
// resumes to swap the keys.
Routine ParkingboyScript::keychange() {
    show_field(businessmankey, "ParkingboyScript.businessmankey");
    co_await wait_seconds(kKeyPassesAfter_s);
    hide_field(businessmankey, "ParkingboyScript.businessmankey");
    show_field(valletboykey, "ParkingboyScript.valletboykey");
}

void ParkingboyScript::parkingboyscripthandler() {
    hide_field(parkingcamera, "ParkingboyScript.parkingcamera");
    show_field(maincamerahandle, "ParkingboyScript.maincamerahandle");
    hide_field(parkingcharacters, "ParkingboyScript.parkingcharacters");
    show_field(parkingboyoriginal, "ParkingboyScript.parkingboyoriginal");
    show_field(finalparkingpath, "ParkingboyScript.finalparkingpath");
}
