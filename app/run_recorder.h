#pragma once
// Every run of a level is recorded: from the moment the gameplay scene is built until its
// complete or fail dialog comes up, or the scene is left (Home, Restart, Next) or the game closes.
// The run is then kept as the last one played and, when a folder is given, saved there as a
// replay file. Nothing is written while the level runs; the input goes to a bounded buffer.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/replay.h"
#include "platform/input_recorder.h"
#include "platform/run_files.h"
#include "platform/scene_object.h"

class Engine;
class GameplayScript;

// The level file a run plays: the designer's file when one is given, else the shipped file of
// the level index.
std::filesystem::path level_file_path(const std::string& designer_file, int level_index);
// The name a replay keeps of that file: the shipped file's own name, or the designer's path.
std::string level_file_label(const std::string& designer_file, int level_index);

// Follows one run of the gameplay scene: how it stands after each frame and when it ended (a
// result dialog came up, or the scene went: then it ended as it last stood, left from the level).
class LevelRunWatch {
public:
    // Just after the gameplay scene was built.
    void begin(Engine& engine);
    // After each frame; true once the run has ended.
    bool update(Engine& engine);
    const RunOutcome& outcome() const { return outcome_; }

private:
    Ref<GameplayScript> controller_;
    uint64_t scene_load_ = 0;
    RunOutcome outcome_;
    bool ended_ = false;
};

struct RecordingOptions {
    std::string game_version;
    std::string designer_file;            // --level FILE, else empty
    std::optional<RunFolders> folders;    // where finished runs are saved; none: kept in memory only
};

class RunRecorder {
public:
    RunRecorder(Engine& engine, RecordingOptions options);
    // A run still under way is kept as it stands (and saved).
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // After the first scene was built and after every frame.
    void after_frame();
    // The last run recorded to its end, or nullptr before any.
    const Replay* last_run() const { return last_run_ ? &*last_run_ : nullptr; }
    bool is_recording() const { return input_ != nullptr; }

private:
    void begin();
    void take_new_track_samples();
    void finish();

    Engine& engine_;
    RecordingOptions options_;
    uint64_t scene_load_ = 0;
    std::unique_ptr<InputRecorder> input_;
    Replay run_;
    LevelRunWatch watch_;
    std::optional<Replay> last_run_;
};

// A runner's or window's hooks for a recorder: made on the first after_frame call, closed (its
// run under way kept) by before_close, before the engine goes.
struct RecorderHooks {
    std::function<void(Engine&)> after_frame;
    std::function<void(Engine&)> before_close;
    // The last run recorded to its end, or nullptr.
    std::function<const Replay*()> last_run;
};
RecorderHooks recorder_hooks(RecordingOptions options);
