#include "game/kept_ghosts.h"

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/settings_store.h"

const PoseTrack* KeptGhosts::find(int level_number, int bus_number) const {
    auto kept = paths_.find({level_number, bus_number});
    return kept == paths_.end() ? nullptr : &kept->second;
}

void KeptGhosts::keep(int level_number, int bus_number, PoseTrack path) {
    paths_[{level_number, bus_number}] = std::move(path);
}

KeptGhosts& kept_ghosts(Engine& engine) { return engine.lasting<KeptGhosts>(); }

bool is_ghost_switched_on(const SettingsStore& store) { return store.get_int(keys::kGhostShown, 1) != 0; }

void set_ghost_switched_on(SettingsStore& store, bool on) { store.set_int(keys::kGhostShown, on ? 1 : 0); }
