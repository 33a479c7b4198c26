/*
 * Adds the terminal's ending to the shared parking bay: parking hides the markers and schedules
 * the door step, which shows the passengers before starting their walk, and the last step
 * completes the level.
 */
#include "missions/final_position_script.h"

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/level_control.h"
#include "game/scene_lookup.h"

BUSDRIVE_REGISTER_BEHAVIOUR(FinalPositionScript);

namespace {
constexpr float kDoorOpenDelay_s = 1.5f;
}  // namespace

void FinalPositionScript::describe(Kind<FinalPositionScript>& kind) {
    describe_bay(kind);
    kind.field("Characters", &FinalPositionScript::Characters);
}

void FinalPositionScript::on_parked() {
    hide_markers();
    invoke("DoorOpenButtonClicked", kDoorOpenDelay_s);
}

void FinalPositionScript::DoorOpenButtonClicked() {
    show_field(Characters, field_label(*this, &FinalPositionScript::Characters));
    start_passenger_walk();
}

// Straight to the complete dialog: no banner, no advert, no waiting image.
void FinalPositionScript::DriveBusAgain() {
    // Set ahead of the level lookup, so it holds even when no level control is found.
    isPassengerIsInTheBus = true;
    if (LevelControl* level = level_control(engine())) level->complete_now();
}
