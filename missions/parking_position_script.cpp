/*
 * Adds the stop bay's steps to the shared bay: parking offers the door button, its press starts
 * the walk, and the arrival found by ParkingBay::on_frame ends the stop.
 */
#include "missions/parking_position_script.h"

#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ParkingPositionScript);

void ParkingPositionScript::describe(Kind<ParkingPositionScript>& kind) { describe_bay(kind); }

void ParkingPositionScript::on_parked() {
    show_field(OpenGateButton, field_label("OpenGateButton"));
    hide_markers();
}

void ParkingPositionScript::DoorOpenButtonClicked() {
    start_passenger_walk();
    hide_field(OpenGateButton, field_label("OpenGateButton"));
}

// The meter stays as it is: it leaves with the bay.
void ParkingPositionScript::DriveBusAgain() {
    isPassengerIsInTheBus = true;
    show_parking_camera(false);
    release_buses();
    show_field(FinalPosition, field_label("FinalPosition"));
    // Comes last because the steps above still use the bay's fields.
    object().destroy();
}
