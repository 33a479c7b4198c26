/*
 * Offers the enter button while the walking character touches something and swaps the walking
 * controls for the driving ones on the press. The enter callback checks for the bus's tag, but the
 * stay and leave callbacks do not look at the collider.
 */
#include "missions/player_sit_in_car.h"

#include "flow/gameplay_script.h"
#include "game/field_steps.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PlayerSitInCar);

void PlayerSitInCar::describe(Kind<PlayerSitInCar>& kind) {
    kind.wants(Callback::trigger);
    kind.op("EnterButtonClicked", &PlayerSitInCar::EnterButtonClicked);
}

void PlayerSitInCar::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kSitcar) return;
    show_field(enterCarButton, "PlayerSitInCar.enterCarButton");
    log_debug("here");
}

// Any collider, every physics step: the volume must stay clear of the ground and of other volumes.
void PlayerSitInCar::on_trigger_stay(Collider&) { show_field(enterCarButton, "PlayerSitInCar.enterCarButton"); }

// One collider leaving hides the button even if another is still inside; the next stay callback
// shows it again.
void PlayerSitInCar::on_trigger_leave(Collider&) { hide_field(enterCarButton, "PlayerSitInCar.enterCarButton"); }

void PlayerSitInCar::EnterButtonClicked() {
    // Without a controller in the scene the steps below still run.
    if (GameplayScript* controller = engine().find_first<GameplayScript>()) controller->ShowGameButtons();
    hide_field(joystick, "PlayerSitInCar.joystick");
    hide_field(player, "PlayerSitInCar.player");
    hide_field(enterCarButton, "PlayerSitInCar.enterCarButton");
    show_field(exitButton, "PlayerSitInCar.exitButton");
}
