/*
 * Looks up the kept path for the current level and bus at scene start, gives it to that bus's
 * PoseFollower, then places the follower by running time each frame. Without a path or follower,
 * follower_ stays null and frames do nothing.
 */
#include "vehicle/ghost_bus.h"

#include "game/game_keys.h"
#include "game/kept_ghosts.h"
#include "game/selected_bus.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(GhostBus);

void GhostBus::describe(Kind<GhostBus>& kind) { kind.wants(Callback::scene_start | Callback::frame); }

void GhostBus::on_start() {
    // Hidden first, so each early return below leaves no ghost showing.
    for (SceneObject* ghost : object().children()) ghost->hide();
    const SettingsStore& store = engine().store();
    const int level_index = store.get_int(keys::kCurrentLevel, 0);
    const int bus_number = driven_bus_number(store);
    if (level_index < 0 || level_index >= kLevelCount) return;
    const PoseTrack* kept = kept_ghosts(engine()).find(level_index + 1, bus_number);
    if (!kept || kept->empty()) return;
    SceneObject* ghost = object().child(static_cast<size_t>(bus_number - 1));
    follower_ = ghost ? ghost->get<PoseFollower>() : nullptr;
    if (!follower_) {
        log_error("GhostBus: no ghost of bus " + std::to_string(bus_number) + " to follow its path; no ghost");
        return;
    }
    follower_->track = *kept;
    follower_->place_at(0.0f);
}

void GhostBus::on_frame() {
    if (!follower_) return;
    // Advanced even while the ghost is switched off, so it reappears where the run has got to.
    running_.advance(engine());
    const bool shown = is_ghost_switched_on(engine().store());
    follower_->object().set_shown(shown);
    if (shown) follower_->place_at(running_.seconds());
}
