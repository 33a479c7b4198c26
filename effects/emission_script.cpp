/*
 * Sets the glow of its own object's visual to yellow on each frame, so a change made elsewhere
 * does not last. The visual is looked up anew each time, so losing it later also ends in the
 * report and switch-off.
 */
#include "effects/emission_script.h"

#include "effects/effect_colours.h"
#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(EmissionScript);

void EmissionScript::describe(Kind<EmissionScript>& kind) { kind.wants(Callback::frame); }

void EmissionScript::on_frame() {
    BallMat = object().get<Visual>();
    if (!BallMat) {  // one line, then this glow stands down
        check_field(false, "EmissionScript.BallMat (a visual on its own object)");
        set_enabled(false);
        return;
    }
    BallMat->emission = effect_colours::kYellow;
}
