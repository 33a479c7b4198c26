#pragma once
// Re-running a replay: an engine started as the recorded run started (the same store values, the
// same clock, the same level file) and stepped through the recorded frames with the recorded
// input put in before each one, so it plays the same run again.
#include <string>
#include <vector>

#include "app/run_recorder.h"
#include "game/replay.h"

class Engine;

// Why `replay` cannot be re-run by this game (another game version, a level file changed or
// missing since), or empty when it can. The line names the replay's file `path`.
std::string replay_refusal(const Replay& replay, const std::string& path, const std::string& game_version);

class ReplayDriver {
public:
    // Fills the engine's store with the recorded values, puts the clock back, picks the level file
    // and builds the gameplay scene. The engine is a fresh one on an in-memory store.
    ReplayDriver(Engine& engine, const Replay& replay);

    // Puts the next frame's input in and steps it. False once every frame has run or the run has
    // ended (as the recording stopped at its end, nothing comes after).
    bool step();
    bool is_done() const { return next_ >= replay_.frames.size() || ended_; }
    size_t frames_run() const { return next_; }
    const RunOutcome& outcome() const { return watch_.outcome(); }
    // Buttons the re-run could not press as recorded, one line each (a re-run gone its own way).
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void apply_events(const ReplayFrame& frame);

    Engine& engine_;
    const Replay& replay_;
    size_t next_ = 0;
    bool ended_ = false;
    LevelRunWatch watch_;
    std::vector<std::string> problems_;
};

// `busdrive --headless --replay FILE`: prints how the re-run ended; exit 0 only when it ended as
// the recording did, 1 when it did not or the replay cannot be re-run.
int replay_headless(const std::string& path, const std::string& game_version);
