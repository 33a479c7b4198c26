#pragma once
// The best run of each level with each bus: how a finished run is rated against the one kept,
// and the store keys that keep it. Only completed runs are kept: a failed run never replaces a
// completed one, and a level with only failed runs has no best run (no ghost, no best time)
// until it is first completed.
#include <optional>

#include "game/run_outcome.h"

class SettingsStore;

// Whether `run` beats `kept`: only a completed run can; then more stars, then more seconds left,
// then more points. A completed run beats no kept run; a tie keeps the earlier run.
bool beats(const RunOutcome& run, const std::optional<RunOutcome>& kept);

// The kept best run of level number `level_number` with bus `bus_number`. A record the store
// file holds out of range (stars beyond 0..3, seconds or points not finite or below 0) counts as
// none, so the next completed run replaces it.
std::optional<RunOutcome> kept_best_run(const SettingsStore& store, int level_number, int bus_number);

// Keeps `run` (of its level number) as the best with bus `bus_number` when it beats the kept one,
// its three values in one write (a kill keeps all or none); true when it did.
bool keep_if_best(SettingsStore& store, int bus_number, const RunOutcome& run);

// The best kept run of level number `level_number` over every bus.
std::optional<RunOutcome> best_run_of_level(const SettingsStore& store, int level_number);
