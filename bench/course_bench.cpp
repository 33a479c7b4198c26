// What a challenge course costs: one gameplay frame of the grand tour (level 10, its hammers,
// gates, coins and mines all live) with the autopilot driving, and the rewind recorder starting a
// rewind of five minutes of driving (18,000 samples reversed in place).
#include <benchmark/benchmark.h>

#include "courses/time_lord.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

void course_frame_level10(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    Engine engine;
    engine.store().set_int(keys::kCurrentLevel, 9);
    engine.store().set_int(keys::kSelectedBus, 1);
    engine.load_scene_now(scenes::kLevel1);
    engine.step(1.0f / 60.0f);
    if (SceneObject* ok = engine.find_by_name_quiet("OkButton")) engine.press_button(*ok);
    engine.services().autopilot_on = true;
    for (int i = 0; i < 600; ++i) engine.step(1.0f / 60.0f);  // ten seconds in, under way
    for (auto _ : state) engine.step(1.0f / 60.0f);
}
// Fifty seconds of driving: the level is still running when the timing ends.
BENCHMARK(course_frame_level10)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void rewind_start_five_minutes(benchmark::State& state) {
    constexpr int kSamples = 5 * 60 * 60;
    Engine engine;
    SceneObject& target = engine.create("Target");
    TimeLord& recorder = engine.create("Recorder").add<TimeLord>();
    recorder.target = target;
    engine.step(1.0f / 60.0f);
    for (auto _ : state) {
        state.PauseTiming();
        recorder.ClearTargetMovements();
        for (int i = 0; i < kSamples; ++i) {
            recorder.targetMovements.push_back({float(i), 0.0f, 0.0f});
            recorder.targetrotation.push_back({0.0f, float(i % 360), 0.0f});
        }
        recorder.recordMoment = true;
        recorder.stop_all_routines();
        state.ResumeTiming();
        recorder.startReverse();
    }
    state.counters["samples"] = kSamples;
}
BENCHMARK(rewind_start_five_minutes)->Unit(benchmark::kMicrosecond);

}  // namespace
