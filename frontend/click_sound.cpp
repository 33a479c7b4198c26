/*
 * Finds the click's object by name on each call, so no reference is kept between scenes. A scene
 * without it stays silent.
 */
#include "frontend/click_sound.h"

#include "flow/game_keys.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "platform/log.h"

void play_click_sound() {
    SceneObject* holder = engine().find_by_name(names::kButtonClick);
    if (!holder) return;
    auto* source = holder->get<AudioSource>();
    if (!source) {
        log_error("click sound: \"buttonclick\" has no audio source; step skipped");
        return;
    }
    source->play();
}
