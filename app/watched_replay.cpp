/*
 * Wraps a replay, an engine and a driver so that a window can step and restart the run. The replay
 * is a member because the driver keeps a reference to it.
 */
#include "app/watched_replay.h"

#include <iostream>

#include "platform/log.h"

WatchedReplay::WatchedReplay(Replay replay) : replay_(std::move(replay)) { restart(); }

bool WatchedReplay::step() {
    const QuietLog quiet;  // the run's lines were said when it was played
    return driver_->step();
}

// The driver goes before the engine it refers to, and the old engine before the new one is made.
void WatchedReplay::restart() {
    const QuietLog quiet;
    driver_.reset();
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    driver_ = std::make_unique<ReplayDriver>(*engine_, replay_);
}

std::unique_ptr<WatchedRun> watch_replay_file(const std::string& path, const std::string& game_version) {
    ReplayRead read = read_replay(path);
    std::string refusal = read.replay ? replay_refusal(*read.replay, path, game_version) : read.error;
    if (!refusal.empty()) {
        std::cerr << "busdrive: " << refusal << "\n";
        return nullptr;
    }
    return std::make_unique<WatchedReplay>(std::move(*read.replay));
}

std::function<std::unique_ptr<WatchedRun>()> last_run_to_watch(const RecorderHooks& hooks) {
    // The hook is copied into the function, and the run into the watched replay, so later
    // recordings do not disturb it.
    return [last_run = hooks.last_run]() -> std::unique_ptr<WatchedRun> {
        const Replay* run = last_run();
        return run ? std::make_unique<WatchedReplay>(*run) : nullptr;
    };
}
