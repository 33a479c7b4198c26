#include "frontend/back_ground_music.h"

#include "game/game_keys.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BackGroundMusic);

void BackGroundMusic::describe(Kind<BackGroundMusic>& kind) { kind.wants(Callback::scene_start_first); }

void BackGroundMusic::on_start_first() {
    Music.clear();
    for (SceneObject* found : engine().find_all_by_tag(tags::kMusic)) Music.emplace_back(found);
    // Marked in either case; a copy that is going away is destroyed at the end of this frame.
    if (Music.size() >= 2) object().destroy();
    object().keep_alive_across_loads();
}
