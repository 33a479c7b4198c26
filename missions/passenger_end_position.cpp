/*
 * Registers the stop walk's end volume; PassengerEndVolume supplies the trigger handling.
 */
#include "missions/passenger_end_position.h"

BUSDRIVE_REGISTER_BEHAVIOUR(PassengerEndPosition);
