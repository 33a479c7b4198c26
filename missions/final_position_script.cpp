/*
 * Supplies the terminal's own steps to the shared parking bay: parking hides the markers and
 * starts a delay, the delayed call shows the passengers and starts their walk, and DriveBusAgain
 * ends the level.
 */
#include "missions/final_position_script.h"

#include "flow/gameplay_script.h"
#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(FinalPositionScript);

namespace {
constexpr float kDoorOpenDelay_s = 1.5f;
}  // namespace

void FinalPositionScript::describe(Kind<FinalPositionScript>& kind) { describe_bay(kind); }

void FinalPositionScript::on_parked() {
    hide_markers();
    invoke("DoorOpenButtonClicked", kDoorOpenDelay_s);
}

void FinalPositionScript::DoorOpenButtonClicked() {
    // The group is shown first, so it is already out when the walk starts.
    show_field(Characters, field_label("Characters"));
    start_passenger_walk();
}

// Straight to the complete dialog: no banner, no advert, no waiting image.
void FinalPositionScript::DriveBusAgain() {
    isPassengerIsInTheBus = true;
    if (GameplayScript* controller = engine().find_first<GameplayScript>()) controller->ShowGameComplete();
}
