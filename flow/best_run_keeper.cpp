/*
 * Watches for the level's completion and then offers the run to the store once, under the bus
 * number read at scene start.
 */
#include "flow/best_run_keeper.h"

#include <algorithm>

#include "flow/gameplay_script.h"
#include "game/best_run.h"
#include "game/game_keys.h"
#include "game/kept_ghosts.h"
#include "game/selected_bus.h"
#include "platform/engine.h"
#include "platform/replay_input.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BestRunKeeper);

void BestRunKeeper::describe(Kind<BestRunKeeper>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void BestRunKeeper::on_start() { bus_number_ = driven_bus_number(engine().store()); }

void BestRunKeeper::on_frame() {
    if (has_kept_ || !GameplayScript::isGameComplete) return;
    // Set before the attempt, so a run turned down below is not tried again on each later frame.
    has_kept_ = true;
    keep_completed_run();
}

void BestRunKeeper::keep_completed_run() {
    const GameplayScript* level = engine().find_first<GameplayScript>();
    if (!level) return;
    RunOutcome run = level->outcome();
    if (run.ending != RunEnding::complete || run.level_number < 1 || run.level_number > kLevelCount) return;
    // A clock that ended slightly below zero counts as 0 seconds left.
    run.seconds_left = std::max(0.0f, run.seconds_left);
    // Leaving here when the run is no improvement keeps the stored ghost path matched to the
    // stored best run.
    if (!keep_if_best(engine().store(), bus_number_, run)) return;
    if (const RunTrackSource* path = engine().find_service<RunTrackSource>())
        kept_ghosts(engine()).keep(bus_number_, run, path->run_track());
}
