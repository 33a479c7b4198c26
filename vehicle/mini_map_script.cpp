/*
 * Looks for a LevelRoad each frame until one exists, then copies its points and width into the
 * map; lines already present end the work.
 */
#include "vehicle/mini_map_script.h"

#include "game/road.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(MiniMapScript);

void MiniMapScript::describe(Kind<MiniMapScript>& kind) { kind.wants(Callback::frame); }

void MiniMapScript::on_frame() {
    UiMap* map = Map.get();
    if (!map || !map->lines.empty()) return;
    const LevelRoad* level = engine().find_first_quiet<LevelRoad>();
    if (!level) return;
    map->lines = {level->road.points()};
    map->line_width_m = level->road.width_m();
}
