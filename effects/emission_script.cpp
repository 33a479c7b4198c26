#include "effects/emission_script.h"

#include "effects/effect_colours.h"
#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(EmissionScript);

void EmissionScript::describe(Kind<EmissionScript>& kind) { kind.wants(Callback::frame); }

void EmissionScript::on_frame() {
    BallMat = object().get<Visual>();
    if (!check_field(static_cast<bool>(BallMat), "EmissionScript.BallMat (a visual on its own object)")) return;
    BallMat->emission = effect_colours::kYellow;
}
