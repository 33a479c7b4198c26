#include "effects/emission_script.h"

#include "effects/effect_colours.h"
#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(EmissionScript);

void EmissionScript::describe(Kind<EmissionScript>& kind) {
    kind.wants(Callback::frame);
    kind.field("BallMat", &EmissionScript::BallMat).may_be_unset();  // taken from its own object each frame
}

void EmissionScript::on_frame() {
    Visual* own = object().get<Visual>();
    BallMat = own;
    if (!own) {  // one line, then this glow stands down
        check_field(false, "EmissionScript.BallMat (a visual on its own object)");
        set_enabled(false);
        return;
    }
    own->emission = effect_colours::kYellow;
}
