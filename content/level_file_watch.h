#pragma once
// The designer's loop: one level file played in the gameplay scene in place of the shipped
// levels, and rebuilt whenever the file is saved. A save with a problem keeps the level that is
// running, logs every error line and shows the first on screen until a good save replaces it.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"

struct LevelPlan;

class LevelFileWatch {
public:
    // The on-screen error line's object, at the top of the screen.
    static constexpr const char* kErrorTextName = "LevelFileError";

    explicit LevelFileWatch(std::filesystem::path file);

    // Loads the file and plays it from now on (a file with problems plays an empty level).
    // False when it has problems; its error lines are logged.
    bool load();
    // "CurrentLevel" from a file named levelNN.toml (so the level table's row NN applies; any
    // other name plays as the first level unless one is chosen), and bus 1 unless one is chosen.
    void prepare_store(SettingsStore& store);
    // Once a frame: a new modification time reloads the file; a good file restarts the gameplay
    // scene with it, a bad one keeps the running level and shows its first error line.
    void poll(Engine& engine);
    const std::string& error_line() const { return error_line_; }

private:
    // Loads the file, logs its error lines and keeps the first; null when it has problems.
    std::shared_ptr<const LevelPlan> read();
    void show_error(Engine& engine) const;

    std::filesystem::path file_;
    std::filesystem::file_time_type stamp_{};
    std::string error_line_;  // empty while the last load was good
    int level_index_ = 0;     // the level index it plays as, chosen by prepare_store
};
