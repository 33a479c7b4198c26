/*
 * Opens the ticket dialog when the tagged collider arrives, and swaps the path for the passenger
 * when the dialog closes. The trigger does its work in one go: input zeroed, bus stopped, dialog
 * shown. Whether the dialog is shown is the only state that tells a first arrival from a repeat.
 */
#include "missions/challan_position_script.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ChallanPositionScript);

void ChallanPositionScript::describe(Kind<ChallanPositionScript>& kind) {
    kind.wants(Callback::trigger);
    kind.op("DialougeBoxFalse", &ChallanPositionScript::DialougeBoxFalse);
    kind.field("challanobjectivetext", &ChallanPositionScript::challanobjectivetext);
    kind.field("challandialouge", &ChallanPositionScript::challandialouge);
    kind.field("passengercharacter", &ChallanPositionScript::passengercharacter);
    kind.field("parkingpath", &ChallanPositionScript::parkingpath);
}

// A second arrival while the dialog is up changes nothing, so the joystick keys are written only
// when the dialog opens.
void ChallanPositionScript::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kChallan) return;
    SceneObject* dialog = challandialouge.get();
    // The null check comes first, so is_shown() is asked only of a dialog that is set. With no
    // dialog the whole step is dropped, and the bus is not stopped either.
    if (!check_field(dialog != nullptr, field_label(*this, &ChallanPositionScript::challandialouge)) || dialog->is_shown()) return;
    SettingsStore& store = engine().store();
    store.set_float(keys::kJoyStickValX, 0.0f);
    store.set_float(keys::kJoyStickValY, 0.0f);
    log_debug("joystick false");
    // The "challan" collider is a child of the bus; the bus's body is its parent's.
    if (SceneObject* bus = other.object().parent())
        if (RigidBody* body = bus->get_in_children<RigidBody>()) body->set_velocity(Vec3(0.0f));
    // Reached even when no parent or body was found to stop. From here on the guard above turns
    // further arrivals away.
    dialog->show();
}

// Neither the joystick keys nor the bus is touched here; the velocity was zeroed once on arrival,
// not held.
void ChallanPositionScript::DialougeBoxFalse() {
    hide_field(challandialouge, field_label(*this, &ChallanPositionScript::challandialouge));
    hide_field(parkingpath, field_label(*this, &ChallanPositionScript::parkingpath));
    show_field(passengercharacter, field_label(*this, &ChallanPositionScript::passengercharacter));
    SceneObject* passenger = passengercharacter.get();
    // An unset passenger ends the step with the dialog and the path already dealt with.
    if (!passenger) return;
    if (Animator* animator = passenger->get<Animator>()) animator->enabled = true;
    else log_error("scene content: passenger \"" + passenger->name() + "\" has no animator");
}
