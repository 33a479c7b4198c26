#pragma once
// The paths of the kept best runs, by level number and bus number, for the ghost of a later run.
// One set per running game (Engine::lasting), so it outlives the scene loads between runs.
#include <map>
#include <utility>

#include "platform/pose_track.h"

class Engine;
class SettingsStore;

class KeptGhosts {
public:
    // The kept path of that level with that bus, or nullptr.
    const PoseTrack* find(int level_number, int bus_number) const;
    void keep(int level_number, int bus_number, PoseTrack path);

private:
    std::map<std::pair<int, int>, PoseTrack> paths_;
};

KeptGhosts& kept_ghosts(Engine& engine);

// The pause menu's ghost switch as the store keeps it: on unless "GhostShown" holds 0.
bool is_ghost_switched_on(const SettingsStore& store);
void set_ghost_switched_on(SettingsStore& store, bool on);
