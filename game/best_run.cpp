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

bool is_amount(float value) { return std::isfinite(value) && value >= 0.0f; }
}  // namespace

bool beats(const RunResult& run, const std::optional<RunResult>& kept) {
    if (!kept) return true;
    return std::tuple(run.stars, run.seconds_left, run.points) >
           std::tuple(kept->stars, kept->seconds_left, kept->points);
}

std::optional<RunResult> kept_best_run(const SettingsStore& store, int level_number, int bus_number) {
    const std::string stars_key = keys::best_run(level_number, bus_number, kStars);
    if (!store.has_int(stars_key)) return std::nullopt;
    const RunResult kept{store.get_int(stars_key, 0),
                         store.get_float(keys::best_run(level_number, bus_number, kSecondsLeft), -1.0f),
                         store.get_float(keys::best_run(level_number, bus_number, kPoints), -1.0f)};
    if (kept.stars < 0 || kept.stars > kMostStars || !is_amount(kept.seconds_left) || !is_amount(kept.points))
        return std::nullopt;
    return kept;
}

bool keep_if_best(SettingsStore& store, int level_number, int bus_number, const RunResult& run) {
    if (!beats(run, kept_best_run(store, level_number, bus_number))) return false;
    const SettingsStore::Together together(store);
    store.set_int(keys::best_run(level_number, bus_number, kStars), run.stars);
    store.set_float(keys::best_run(level_number, bus_number, kSecondsLeft), run.seconds_left);
    store.set_float(keys::best_run(level_number, bus_number, kPoints), run.points);
    return true;
}

std::optional<RunResult> best_run_of_level(const SettingsStore& store, int level_number) {
    std::optional<RunResult> best;
    for (int bus = 1; bus <= kBusCount; ++bus)
        if (auto kept = kept_best_run(store, level_number, bus); kept && beats(*kept, best)) best = kept;
    return best;
}
