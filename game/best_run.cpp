/*
 * Rates a finished run against the one kept for its level and bus, with the settings store as the
 * only state. keep_if_best reads the old record through kept_best_run, asks beats, and writes only
 * when the new run wins. best_run_of_level passes the record of each bus through the same beats,
 * so both share one ordering.
 */
#include "game/best_run.h"

#include <cmath>
#include <tuple>

#include "game/game_keys.h"
#include "platform/settings_store.h"

namespace {
constexpr const char* kStars = "stars";
constexpr const char* kSecondsLeft = "secondsleft";
constexpr const char* kPoints = "points";
constexpr int kMostStars = 3;
}  // namespace

bool beats(const RunOutcome& run, const std::optional<RunOutcome>& kept) {
    if (run.ending != RunEnding::complete) return false;
    if (!kept) return true;
    // Compares left to right: 2 stars with 10 seconds left beat 2 stars with 9, whatever the
    // points. An equal run gives false.
    return std::tuple(run.stars, run.seconds_left, run.points) > std::tuple(kept->stars, kept->seconds_left, kept->points);
}

std::optional<RunOutcome> kept_best_run(const SettingsStore& store, int level_number, int bus_number) {
    const std::string stars_key = keys::best_run(level_number, bus_number, kStars);
    if (!store.has_int(stars_key)) return std::nullopt;
    // The fallbacks of -1 fail the range check below, so a record missing its seconds or points
    // counts as none.
    const RunOutcome kept{RunEnding::complete, level_number, store.get_int(stars_key, 0),
                          store.get_float(keys::best_run(level_number, bus_number, kSecondsLeft), -1.0f),
                          store.get_int(keys::best_run(level_number, bus_number, kPoints), -1)};
    const bool in_range = kept.stars >= 0 && kept.stars <= kMostStars && std::isfinite(kept.seconds_left) &&
                          kept.seconds_left >= 0.0f && kept.points >= 0;
    return in_range ? std::optional(kept) : std::nullopt;
}

bool keep_if_best(SettingsStore& store, int bus_number, const RunOutcome& run) {
    const int level = run.level_number;
    if (!beats(run, kept_best_run(store, level, bus_number))) return false;
    const SettingsStore::Together together(store);
    store.set_int(keys::best_run(level, bus_number, kStars), run.stars);
    store.set_float(keys::best_run(level, bus_number, kSecondsLeft), run.seconds_left);
    store.set_int(keys::best_run(level, bus_number, kPoints), run.points);
    return true;
}

std::optional<RunOutcome> best_run_of_level(const SettingsStore& store, int level_number) {
    std::optional<RunOutcome> best;
    // On a tie the lower bus number stays.
    for (int bus = 1; bus <= kBusCount; ++bus)
        if (auto kept = kept_best_run(store, level_number, bus); kept && beats(*kept, best)) best = kept;
    return best;
}
