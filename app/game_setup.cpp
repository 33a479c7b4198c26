/*
 * Hands four store keys to write_behind, to be called before the first scene.
 */
#include "app/game_setup.h"

#include "game/game_keys.h"
#include "platform/settings_store.h"

void mark_per_frame_keys(SettingsStore& store) {
    for (const char* key : {keys::kTime, keys::kBusSpeed, keys::kJoyStickValX, keys::kJoyStickValY}) {
        store.write_behind(key);
    }
}
