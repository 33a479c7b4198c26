#pragma once
// The headless runner: plays the game without a window from a script of commands, printing the
// game's debug log to stdout as it happens. With a fixed frame time every run prints the same.
#include <functional>
#include <iosfwd>
#include <string>

class Engine;

struct RunnerOptions {
    std::string script_path;  // "-" reads the script from standard input
    std::string store_path;   // empty: a throw-away store in memory
    float dt_s = 1.0f / 60.0f;
    std::string first_scene = "Splash";
    // Called once the engine exists, before the script's first line (a level file's store setup).
    std::function<void(Engine&)> on_engine_ready;
    // Called once the first scene is built and after every frame (the run's recorder).
    std::function<void(Engine&)> after_frame;
    // Called before the engine closes.
    std::function<void(Engine&)> before_close;
    long frame_budget = 0;  // frames the whole run may step, 0 for no limit (fuzzing sets one)
};

// Returns the process exit code: 0 when the script ran to its end, 1 on a script error.
int run_headless(const RunnerOptions& options);
int run_headless(const RunnerOptions& options, std::istream& script);
// Asks a run under way to stop before its next frame or line; safe from a signal handler. The run
// then closes as on its end (the store writes what it holds) and returns 128 + the signal number.
void stop_headless_run(int signal_number);
