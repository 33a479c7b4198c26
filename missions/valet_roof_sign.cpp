#include "missions/valet_roof_sign.h"

#include <string>

#include "game/field_steps.h"

BUSDRIVE_REGISTER_BEHAVIOUR(ValetRoofSign);

void ValetRoofSign::describe(Kind<ValetRoofSign>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.field("finalparkingpath", &ValetRoofSign::finalparkingpath);
    kind.field("signs", &ValetRoofSign::signs);
}

// A missing path is named once, at the start; the boards then stay as they are.
void ValetRoofSign::on_start() {
    check_field(finalparkingpath.get() != nullptr, field_label(*this, &ValetRoofSign::finalparkingpath));
    show_signs();
}

void ValetRoofSign::on_frame() { show_signs(); }

void ValetRoofSign::show_signs() {
    const SceneObject* path = finalparkingpath.get();
    if (!path) return;
    for (const Ref<>& sign : signs)
        if (SceneObject* object = sign.get()) object->set_shown(path->is_shown());
}
