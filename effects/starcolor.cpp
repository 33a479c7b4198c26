/*
 * Offers one operation that recolours the UI image on its own object. It asks for no callbacks, so
 * nothing changes until SetColor is called, and a missing image is reported instead.
 */
#include "effects/starcolor.h"

#include "game/field_steps.h"
#include "platform/components.h"

BUSDRIVE_REGISTER_BEHAVIOUR(starcolor);

void starcolor::describe(Kind<starcolor>& kind) { kind.op("SetColor", &starcolor::SetColor); }

// Colours are 0..1 here: full components are opaque white.
void starcolor::SetColor() {
    auto* image = object().get<UiImage>();
    if (check_field(image != nullptr, "starcolor (a UI image on its own object)")) image->colour = {1.0f, 1.0f, 1.0f, 1.0f};
}
