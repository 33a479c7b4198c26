/*
 * Test helpers that divert process-wide outputs, the log sinks and the standard streams, into
 * memory and hand them back afterwards, and that advance an engine by fixed time steps. Because
 * those outputs are shared, captures must end in the reverse order they began. Scene start-up and
 * timed stepping both go through the same frame loop.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "platform/temp_dir.h"

LogCapture::LogCapture() {
    previous_debug_ = set_debug_sink([this](std::string_view line) { debug.emplace_back(line); });
    previous_error_ = set_error_sink([this](std::string_view line) { errors.emplace_back(line); });
}

LogCapture::~LogCapture() {
    set_debug_sink(std::move(previous_debug_));
    set_error_sink(std::move(previous_error_));
}

namespace {
// Substring match, case-sensitive; an empty text matches as soon as one line exists.
bool contains(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}
}  // namespace

bool LogCapture::has_debug(std::string_view text) const { return contains(debug, text); }
bool LogCapture::has_error(std::string_view text) const { return contains(errors, text); }

std::vector<std::string> ScriptResult::lines() const {
    std::vector<std::string> out_lines;
    std::istringstream stream(out);
    // Newlines are dropped and a final one adds no entry: "a\n\nb\n" gives "a", "", "b".
    for (std::string line; std::getline(stream, line);) out_lines.push_back(line);
    return out_lines;
}

ScriptResult run_script(const std::string& script, RunnerOptions options) {
    std::ostringstream out, err;
    auto* old_out = std::cout.rdbuf(out.rdbuf());
    auto* old_err = std::cerr.rdbuf(err.rdbuf());
    // Engine diagnostics go to stderr through the default sink, which writes to the C stream;
    // route them into the captured stream instead.
    LogSink old_error_sink = set_error_sink([&err](std::string_view line) { err << line << '\n'; });
    std::istringstream input(script);
    ScriptResult result;
    result.exit_code = run_headless(options, input);
    // The sink refers to the local err stream, so it must be replaced before this function
    // returns.
    set_error_sink(std::move(old_error_sink));
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The comparison is strict, so a zero tolerance fails even for equal points.
void expect_near(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_LT(distance(actual, expected), tolerance) << "at (" << actual.x << ", " << actual.y << ", " << actual.z
                                                     << "), wanted (" << expected.x << ", " << expected.y << ", "
                                                     << expected.z << ")";
}

float flat_distance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

void step_frames(Engine& engine, int frames, float dt_s) {
    for (int i = 0; i < frames; ++i) engine.step(dt_s);
}

void step_seconds(Engine& engine, float seconds, float dt_s) {
    // Part frames round up: 0.51 s at 1/60 s is 30.6, so 31 frames. The small subtraction keeps
    // float error just above a whole count, such as 60.000004, from adding a frame.
    step_frames(engine, static_cast<int>(std::ceil(seconds / dt_s - 1e-4f)), dt_s);
}

void start_scene(Engine& engine, const std::string& scene, int level_index, int bus) {
    // Both choices are stored before the load, so code that runs during it can already read them.
    engine.store().set_int(keys::kCurrentLevel, level_index);
    engine.store().set_int(keys::kSelectedBus, bus);
    engine.load_scene_now(scene);
    step_frames(engine, 2);
}

TempDir::TempDir() {
    path_ = make_temporary_dir("busdrive-test-");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports filesystem errors without throwing, since an exception
    // leaving a destructor would terminate the test program.
    std::filesystem::remove_all(path_, ignored);
}
