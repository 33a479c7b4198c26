/*
 * Offers the enter button while something is in the trigger volume, and on its press swaps walking
 * for driving. The trigger callbacks show and hide the button, and EnterButtonClicked changes the
 * controls and the player. No flag records who is inside; the button's visibility is the only
 * trace.
 */
#include "missions/player_sit_in_car.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PlayerSitInCar);

void PlayerSitInCar::describe(Kind<PlayerSitInCar>& kind) {
    kind.wants(Callback::trigger);
    kind.op("EnterButtonClicked", &PlayerSitInCar::EnterButtonClicked);
    kind.field("carCom1", &PlayerSitInCar::carCom1).may_be_unset();  // no step uses it
    kind.field("carCom2", &PlayerSitInCar::carCom2).may_be_unset();  // no step uses it
    kind.field("carCom3", &PlayerSitInCar::carCom3).may_be_unset();  // no step uses it
    kind.field("carCom4", &PlayerSitInCar::carCom4).may_be_unset();  // no step uses it
    kind.field("player", &PlayerSitInCar::player);
    kind.field("enterCarButton", &PlayerSitInCar::enterCarButton);
    kind.field("joystick", &PlayerSitInCar::joystick);
    kind.field("exitButton", &PlayerSitInCar::exitButton);
}

// Only the first offer depends on the tag; on_trigger_stay and on_trigger_leave do not check it.
void PlayerSitInCar::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kSitcar) return;
    show_field(enterCarButton, field_label(*this, &PlayerSitInCar::enterCarButton));
    log_debug("here");
}

// Any collider, every physics step: the volume must stay clear of the ground and of other volumes.
void PlayerSitInCar::on_trigger_stay(Collider&) { show_field(enterCarButton, field_label(*this, &PlayerSitInCar::enterCarButton)); }

// With two colliders inside, the first to leave hides the button, and the one still there brings
// it back through on_trigger_stay.
void PlayerSitInCar::on_trigger_leave(Collider&) { hide_field(enterCarButton, field_label(*this, &PlayerSitInCar::enterCarButton)); }

void PlayerSitInCar::EnterButtonClicked() {
    // Without a level control the driving controls are skipped, but the player and the buttons
    // still change over.
    if (LevelControl* level = level_control(engine())) level->show_driving_controls();
    hide_field(joystick, field_label(*this, &PlayerSitInCar::joystick));
    hide_field(player, field_label(*this, &PlayerSitInCar::player));
    hide_field(enterCarButton, field_label(*this, &PlayerSitInCar::enterCarButton));
    show_field(exitButton, field_label(*this, &PlayerSitInCar::exitButton));
}
