/*
 * Each frame, looks through the bus parent's children for the driven bus and writes its direction
 * on the button of this object.
 */
#include "vehicle/gear_button_label.h"

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GearButtonLabel);

void GearButtonLabel::describe(Kind<GearButtonLabel>& kind) {
    kind.wants(Callback::frame);
    kind.field("Buses", &GearButtonLabel::Buses);
}

void GearButtonLabel::on_frame() {
    UiButton* button = object().get<UiButton>();
    const SceneObject* buses = Buses.get();
    if (!button || !buses) return;
    for (const SceneObject* bus : buses->children())
        if (const auto* controller = bus->get<VehicleController>(); controller && controller->is_driven()) {
            // Gear 0 also reads "D"; with no driven bus the label stays as it was.
            button->label = controller->gear() < 0 ? "R" : "D";
            return;
        }
}
