#pragma once
// Helpers shared by the test suites: capture the game's log and the engine's error lines, run
// runner scripts in-process, and step the real engine through frames.
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "platform/engine.h"
#include "platform/log.h"

// Collects debug and error lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> debug;
    std::vector<std::string> errors;
    bool has_debug(std::string_view text) const;
    bool has_error(std::string_view text) const;

private:
    LogSink previous_debug_;
    LogSink previous_error_;
};

struct ScriptResult {
    int exit_code = 0;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const;
};

ScriptResult run_script(const std::string& script, RunnerOptions options = {});

// Fails the current test when `actual` lies further than `tolerance` from `expected`, naming both.
void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-3f);
// The distance between two points seen from above (x and z only).
float flat_distance(Vec3 a, Vec3 b);

void step_frames(Engine& engine, int frames, float dt_s = 1.0f / 60.0f);
void step_seconds(Engine& engine, float seconds, float dt_s = 1.0f / 60.0f);
// `scene` as play reaches it with level index `level_index` and bus `bus` chosen, two frames in.
void start_scene(Engine& engine, const std::string& scene, int level_index = 0, int bus = 1);

// A fresh temporary directory for one test, removed with it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
