/*
 * Holds ghost paths in memory by level and bus, backed by replay files once run folders are given.
 * find fills an entry from its file on the first request, and keep replaces the entry and then
 * writes the file. keep_in has to come before the first find, because a miss is remembered too.
 */
#include "game/kept_ghosts.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_keys.h"
#include "game/replay.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {
// "level04-bus2.replay"
std::string file_name(int level_number, int bus_number) {
    char name[40];
    std::snprintf(name, sizeof name, "level%02d-bus%d.replay", level_number, bus_number);
    return name;
}
}  // namespace

const PoseTrack* KeptGhosts::find(int level_number, int bus_number) {
    auto kept = paths_.find({level_number, bus_number});
    // Stores even a nullopt, so a missing or unusable file is looked for once, not on each call.
    if (kept == paths_.end()) kept = paths_.emplace(std::pair(level_number, bus_number), read_file(level_number, bus_number)).first;
    // Points into the map, whose entries do not move when others are added; a later keep for the
    // same pair changes the path behind this pointer.
    return kept->second ? &*kept->second : nullptr;
}

void KeptGhosts::keep(int bus_number, const RunOutcome& run, PoseTrack path) {
    std::optional<PoseTrack>& kept = paths_[{run.level_number, bus_number}];
    kept = std::move(path);
    // Memory is already updated, so the ghost works without folders or after a failed save.
    if (!folders_) return;
    Replay ghost;
    // Replays count levels from 0: level 4 is stored as 3, and read_file checks the same offset.
    ghost.level_index = run.level_number - 1;
    ghost.bus = bus_number;
    ghost.vehicle_track = *kept;
    ghost.ending = run;
    std::string error;
    const std::string name = file_name(run.level_number, bus_number);
    if (!save_run_file(*folders_, folders_->ghosts, name, encode_replay(ghost), error))
        log_error("ghost: " + (folders_->ghosts / name).string() + " could not be kept: " + error);
}

std::optional<PoseTrack> KeptGhosts::read_file(int level_number, int bus_number) const {
    if (!folders_) return std::nullopt;
    const std::filesystem::path path = folders_->ghosts / file_name(level_number, bus_number);
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    ReplayRead read = read_replay(path.string());
    if (!read.replay) {
        log_error("ghost: " + read.error + "; no ghost");
        return std::nullopt;
    }
    const Replay& ghost = *read.replay;
    // The file name proves nothing about the content, so level, bus and ending are compared too.
    if (ghost.level_index != level_number - 1 || ghost.bus != bus_number || ghost.ending.ending != RunEnding::complete ||
        ghost.vehicle_track.empty()) {
        log_error("ghost: " + path.string() + " holds no completed run of level " + std::to_string(level_number) +
                  " with bus " + std::to_string(bus_number) + "; no ghost");
        return std::nullopt;
    }
    return ghost.vehicle_track;
}

KeptGhosts& kept_ghosts(Engine& engine) { return engine.lasting<KeptGhosts>(); }

bool is_ghost_switched_on(const SettingsStore& store) { return store.get_int(keys::kGhostShown, 1) != 0; }

void set_ghost_switched_on(SettingsStore& store, bool on) { store.set_int(keys::kGhostShown, on ? 1 : 0); }
