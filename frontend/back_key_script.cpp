/*
 * Turns Escape into a press and release of one on-screen button, so the key runs whatever that
 * button runs.
 */
#include "frontend/back_key_script.h"

#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BackKeyScript);

void BackKeyScript::describe(Kind<BackKeyScript>& kind) { kind.wants(Callback::frame); }

void BackKeyScript::on_frame() {
    if (!engine().services().key_went_down(Key::escape)) return;
    for (auto it = CancelButtons.rbegin(); it != CancelButtons.rend(); ++it) {
        SceneObject* cancel = it->get();
        if (cancel && cancel->is_shown()) {
            // Returns even when the press is refused, so Back is not pressed behind an open
            // dialog.
            if (engine().press_button(*cancel)) engine().release_button(*cancel);
            return;
        }
    }
    SceneObject* back = BackButton.get();
    if (back && back->is_shown() && engine().press_button(*back)) engine().release_button(*back);
}
