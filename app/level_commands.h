#pragma once
// The designer's commands: `--level FILE` plays one level file (rebuilt whenever it is saved in
// a window), `--map FILE --out PNG` draws a top-down map of one.
#include <functional>
#include <memory>
#include <string>

class Engine;
class LevelFileWatch;

class LevelPlay {
public:
    explicit LevelPlay(std::string file);  // empty: the shipped levels play

    // Loads the file. False when a headless run cannot play it (its error lines are logged); a
    // window plays on and shows the problem until the file is fixed.
    bool start(bool headless);
    // Hooks for the run; empty without a file.
    std::function<void(Engine&)> on_engine_ready() const;
    std::function<void(Engine&)> before_frame() const;

private:
    std::string file_;
    std::shared_ptr<LevelFileWatch> watch_;
};

// Returns the process exit code: 0 with the map written, 1 when the file has problems or the
// picture cannot be written, 2 without --out.
int draw_level_map_command(const std::string& level_file, const std::string& png_path);
