#include "vehicle/off_round_angle.h"

BUSDRIVE_REGISTER_BEHAVIOUR(OffRoundAngle);

// Asks for no callbacks: there is nothing for it to do in any of them.
void OffRoundAngle::describe(Kind<OffRoundAngle>& kind) { (void)kind; }
