#include "flow/best_run_keeper.h"

#include <algorithm>

#include "flow/gameplay_script.h"
#include "flow/star_class.h"
#include "game/best_run.h"
#include "game/game_keys.h"
#include "game/kept_ghosts.h"
#include "game/selected_bus.h"
#include "game/shared_values.h"
#include "platform/engine.h"
#include "platform/replay_input.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BestRunKeeper);

void BestRunKeeper::describe(Kind<BestRunKeeper>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void BestRunKeeper::on_start() {
    const SettingsStore& store = engine().store();
    level_number_ = store.get_int(keys::kCurrentLevel, 0) + 1;
    bus_number_ = driven_bus_number(store);
}

void BestRunKeeper::on_frame() {
    if (has_kept_ || !GameplayScript::isGameComplete) return;
    has_kept_ = true;
    keep_completed_run();
}

void BestRunKeeper::keep_completed_run() {
    const GameplayScript* level = engine().find_first<GameplayScript>();
    if (!level || level->fail_reason() != FailReason::none) return;
    if (level_number_ < 1 || level_number_ > kLevelCount) return;
    const float seconds_left = std::max(0.0f, level->seconds_left());
    const RunOutcome run{RunEnding::complete, level_number_,
                         StarClass::stars_for(seconds_left, level->star1, level->star2, level->star3), seconds_left,
                         static_cast<int>(level_points())};
    if (!keep_if_best(engine().store(), bus_number_, run)) return;
    if (const RunTrackSource* path = engine().find_service<RunTrackSource>())
        kept_ghosts(engine()).keep(level_number_, bus_number_, path->run_track());
}
