// What recording a run costs: a frame's input into the recorder, the recorder's look at the level
// after each frame, and the bytes a minute of play takes, headless (a fixed frame time, the
// autopilot) and windowed (a frame time of its own each frame, a stick moving all the while, a
// press every few seconds).
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "app/game_setup.h"
#include "app/run_recorder.h"
#include "app/watched_replay.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/input_recorder.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace {
constexpr int kFramesPerMinute = 3600;

// The input of windowed frame `i`: its own frame time, the stick and throttle always moving.
float window_frame_s(int i) { return 1.0f / 60.0f + 0.002f * std::sin(0.37f * float(i)); }
DriveInput window_drive(int i) { return {std::sin(0.01f * float(i)), 0.8f * std::sin(0.05f * float(i)), i % 200 < 20, false}; }

void recorder_frame(benchmark::State& state) {
    PlatformServices services;
    InputRecorder recorder;
    int frame = 0;
    for (auto _ : state) {
        services.held_drive = window_drive(frame);
        recorder.record_frame(services, window_frame_s(frame++));
        if (recorder.is_full()) {
            state.PauseTiming();
            recorder = InputRecorder();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(recorder_frame);

// The recorder's look at the running level after a frame (how the run stands, whether it ended).
void recorder_after_frame_in_level1(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    Engine engine;
    mark_per_frame_keys(engine.store());
    RunRecorder recorder(engine, {"bench", "", {}});
    engine.load_scene_now(scenes::kLevel1);
    recorder.after_frame();
    for (int i = 0; i < 10; ++i) engine.step(1.0f / 60.0f);
    for (auto _ : state) recorder.after_frame();
    if (!recorder.is_recording()) state.SkipWithError("the level is not being recorded");
}
BENCHMARK(recorder_after_frame_in_level1);

// A minute of input as the file keeps it, headless and windowed.
void bytes_per_minute(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    size_t bytes = 0;
    for (auto _ : state) {
        PlatformServices services;
        services.autopilot_on = !windowed;
        InputRecorder recorder;
        Engine engine;
        SceneObject& button = engine.create("Canvas/Pedals/Accelerate");
        for (int i = 0; i < kFramesPerMinute; ++i) {
            if (windowed) services.held_drive = window_drive(i);
            if (windowed && i % 300 == 0) recorder.record_button(button, i % 600 == 0);
            recorder.record_frame(services, windowed ? window_frame_s(i) : 1.0f / 60.0f);
        }
        bytes = recorder.stream().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["KB_per_minute"] = double(bytes) / 1000.0;
}
BENCHMARK(bytes_per_minute)->ArgName("windowed")->Arg(0)->Arg(1)->Iterations(3);
// Seeking back in the window's replay runs the run again from its start without drawing: this is
// what that costs for level 4 played by the autopilot to its complete dialog (about a minute).
void seek_back_through_level4(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    std::optional<Replay> run;
    {
        Engine engine;
        mark_per_frame_keys(engine.store());
        engine.store().set_int(keys::kCurrentLevel, 3);
        engine.store().set_int(keys::kSelectedBus, 1);
        RunRecorder recorder(engine, {"bench", "", {}});
        engine.load_scene_now(scenes::kLevel1);
        recorder.after_frame();
        engine.step(1.0f / 60.0f);
        recorder.after_frame();
        engine.press_button(*engine.find_by_name("OkButton"));
        engine.services().autopilot_on = true;
        for (int i = 0; i < 60 * 240 && recorder.is_recording(); ++i) {
            engine.step(1.0f / 60.0f);
            recorder.after_frame();
        }
        if (recorder.last_run()) run = *recorder.last_run();
    }
    if (!run || run->ending.ending != RunEnding::complete) return state.SkipWithError("the autopilot did not finish level 4");
    WatchedReplay watched(*run);
    for (auto _ : state) {
        watched.restart();
        while (watched.step()) {
        }
    }
    state.counters["run_s"] = double(run->frames.size()) / 60.0;
}
BENCHMARK(seek_back_through_level4)->Unit(benchmark::kMillisecond);
}  // namespace
