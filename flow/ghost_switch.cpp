/*
 * Flips the stored ghost setting on a press and words the button from the store, at scene start
 * and again after the flip, so no copy of the setting is held here that could drift from it.
 */
#include "flow/ghost_switch.h"

#include "game/field_steps.h"
#include "game/kept_ghosts.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GhostSwitch);

void GhostSwitch::describe(Kind<GhostSwitch>& kind) {
    kind.wants(Callback::scene_start);
    kind.op("GhostButtonClicked", &GhostSwitch::GhostButtonClicked);
    kind.field("Button", &GhostSwitch::Button);
}

void GhostSwitch::on_start() { show_state(); }

void GhostSwitch::GhostButtonClicked() {
    play_click_sound(engine());
    set_ghost_switched_on(engine().store(), !is_ghost_switched_on(engine().store()));
    show_state();
}

void GhostSwitch::show_state() {
    UiButton* button = Button.get();
    // With no button only the label is skipped: on a press the flipped setting has already been
    // handed to the store.
    if (!check_field(button != nullptr, field_label(*this, &GhostSwitch::Button))) return;
    button->label = is_ghost_switched_on(engine().store()) ? "Ghost: On" : "Ghost: Off";
}
