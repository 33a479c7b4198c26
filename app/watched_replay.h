#pragma once
// A replay as the window watches it: re-run on an engine of its own, beside the game (whose
// class-level shared values are put back when watching ends), its lines kept out of the log.
#include <memory>

#include "app/replay_run.h"
#include "app/run_recorder.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/window/watched_run.h"

class WatchedReplay final : public WatchedRun {
public:
    explicit WatchedReplay(Replay replay);

    Engine& engine() override { return *engine_; }
    size_t frame_count() const override { return replay_.frames.size(); }
    size_t frames_run() const override { return driver_->frames_run(); }
    float frame_s(size_t index) const override { return replay_.frames[index].dt_s; }
    bool step() override;
    void restart() override;

private:
    KeptSharedValues kept_;  // first in, last out: put back once the engine is gone
    Replay replay_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ReplayDriver> driver_;
};

// The replay at `path`, to watch, or nullptr after one line saying why it cannot be.
std::unique_ptr<WatchedRun> watch_replay_file(const std::string& path, const std::string& game_version);

// The window's last_run option for a recorder's hooks: the run it last recorded to its end.
std::function<std::unique_ptr<WatchedRun>()> last_run_to_watch(const RecorderHooks& hooks);
