#pragma once
// A replay: one recorded run of a level, whole enough to run it again and to show its bus as a
// ghost. The file format is described in docs/replay_format.md; a reader checks every size and
// count before it trusts one, and anything it does not take is one error line, never a crash.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/run_outcome.h"
#include "platform/pose_track.h"
#include "platform/replay_input.h"
#include "platform/settings_store.h"

struct Replay {
    static constexpr uint32_t kFormatVersion = 1;

    uint32_t format_version = kFormatVersion;
    std::string game_version;       // "1.0.0"
    std::string level_file;         // "level04.toml", or the path a designer's run played
    uint64_t level_hash = 0;        // of the level file's bytes (level_file_hash)
    int level_index = 0;            // 0 to 9
    int bus = 1;                    // bus number 1 to 5
    ReplayClock clock;              // the engine's clock when the level scene was built
    std::vector<SettingsStore::Entry> store;  // every store value when the level scene was built
    std::vector<ReplayFrame> frames;
    // The driven bus's pose against seconds of level running time since the objective was confirmed.
    PoseTrack vehicle_track;
    RunOutcome ending;              // how the recorded run ended
};

// A replay, or the one line that says why there is none.
struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;
};

std::vector<uint8_t> encode_replay(const Replay& replay);
ReplayRead decode_replay(std::span<const uint8_t> bytes);

// Reads a regular file of at most kLargestReplayFile bytes. The error line names the path.
ReplayRead read_replay(const std::string& path);
// Writes whole (temporary file, flushed, renamed), so a kill mid-write leaves the old file or
// none; false with the reason in `error`.
bool write_replay(const std::string& path, const Replay& replay, std::string& error);

inline constexpr uint64_t kLargestReplayFile = 64ull << 20;

// The hash a replay keeps of its level file's bytes (64-bit FNV-1a).
uint64_t level_file_hash(std::span<const uint8_t> bytes);
