#pragma once
// The paths of the kept best runs, by level number and bus number, for the ghost of a later run.
// One set per running game (Engine::lasting), so it outlives the scene loads between runs; given
// the run folders, each is also kept as a replay file in the ghosts folder ("level04-bus2.replay",
// the run's path and how it ended) and read back by a later start of the game.
#include <map>
#include <optional>
#include <utility>

#include "game/run_outcome.h"
#include "platform/pose_track.h"
#include "platform/run_files.h"

class Engine;
class SettingsStore;

class KeptGhosts {
public:
    void keep_in(RunFolders folders) { folders_ = std::move(folders); }
    // The kept path of that level with that bus, or nullptr. A file that cannot be read, or holds
    // another level's or bus's run or no completed run, is one error line and no ghost.
    const PoseTrack* find(int level_number, int bus_number);
    // Keeps the path of the completed run `run` as the ghost of its level with that bus.
    void keep(int bus_number, const RunOutcome& run, PoseTrack path);

private:
    std::optional<PoseTrack> read_file(int level_number, int bus_number) const;

    std::map<std::pair<int, int>, std::optional<PoseTrack>> paths_;  // a nullopt: looked for, none kept
    std::optional<RunFolders> folders_;
};

KeptGhosts& kept_ghosts(Engine& engine);

// The pause menu's ghost switch as the store keeps it: on unless "GhostShown" holds 0.
bool is_ghost_switched_on(const SettingsStore& store);
void set_ghost_switched_on(SettingsStore& store, bool on);
