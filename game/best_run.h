#pragma once
// The best run of each level with each bus: how a finished run is rated against the one kept,
// and the store keys that keep it. Only completed runs are kept: a failed run never replaces a
// completed one, and a level with only failed runs has no best run (no ghost, no best time)
// until it is first completed.
#include <optional>

class SettingsStore;

struct RunResult {
    int stars = 0;             // 0..3, the star rule applied to the seconds left
    float seconds_left = 0.0f; // on the level clock as the level ended
    float points = 0.0f;
};

// Whether the completed run `run` beats `kept`: more stars, then more seconds left, then more
// points. Anything beats no kept run; a tie keeps the earlier run.
bool beats(const RunResult& run, const std::optional<RunResult>& kept);

// The kept best run of level number `level_number` with bus `bus_number`. A record the store
// file holds out of range (stars beyond 0..3, seconds or points not finite or below 0) counts as
// none, so the next completed run replaces it.
std::optional<RunResult> kept_best_run(const SettingsStore& store, int level_number, int bus_number);

// Keeps the completed run `run` when it beats the kept one, its three values in one write (a
// kill keeps all or none); true when it did.
bool keep_if_best(SettingsStore& store, int level_number, int bus_number, const RunResult& run);

// The best kept run of level number `level_number` over every bus.
std::optional<RunResult> best_run_of_level(const SettingsStore& store, int level_number);
