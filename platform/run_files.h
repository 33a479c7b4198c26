#pragma once
// Recorded runs kept beside the settings store: <data>/replays/ holds the latest runs, <data>/ghosts/
// the best ones. Together they stay under a size cap: when a new file takes them over it, the
// oldest replays go first; a ghost (a best run) is never removed to make room.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

struct RunFolders {
    std::filesystem::path replays;
    std::filesystem::path ghosts;
};

inline constexpr uintmax_t kRunFilesCap_bytes = 64ull << 20;

// The folders beside the store at `store_path` (its folder + "replays" and "ghosts").
RunFolders run_folders_beside(const std::string& store_path);

// Writes `bytes` whole as `folder`/`name` (the folder made if missing; a temporary file beside it,
// flushed to disk, then renamed over any earlier file of that name), then trims the replays
// folder to the cap. False with one line's reason in `error`.
bool save_run_file(const RunFolders& folders, const std::filesystem::path& folder, const std::string& name,
                   std::span<const uint8_t> bytes, std::string& error, uintmax_t cap_bytes = kRunFilesCap_bytes);

// Removes the oldest replays (by modification time, then name) until both folders together hold
// at most `cap_bytes`. Ghosts count but are kept. Leftover temporary files count and go first.
void trim_run_files(const RunFolders& folders, uintmax_t cap_bytes = kRunFilesCap_bytes);
