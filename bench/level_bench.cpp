// The headless frame loop in a real level: Level1 with its start dialog dismissed and the autopilot
// driving, stepped at 1/60 s as the headless runner does. Each iteration is one simulated second
// (60 frames); the level is loaded afresh every 20 simulated seconds, outside the timing, so every
// run covers the same stretch of the drive. The time column (ms per iteration) is the cost of one simulated second.
// The store arg picks where the settings store lives: 0 a fresh temporary file (as the runner
// uses), 1 a file in /dev/shm, which takes the disk out of the store's writes. Either way the keys
// the game rewrites every frame are written behind, as the game marks them.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <string>

#include "flow/level_table.h"
#include "app/game_setup.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/log.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
constexpr int kSecondsPerLoad = 20;

void start_level(Engine& engine, int level_index = 0) {
    engine.store().set_int(keys::kCurrentLevel, level_index);
    engine.store().set_int(keys::kSelectedBus, 1);
    engine.load_scene_now("Level1");
    engine.step(kFrame_s);
    engine.step(kFrame_s);
    if (SceneObject* ok = engine.find_by_name_quiet("OkButton"); ok && engine.press_button(*ok)) engine.release_button(*ok);
    engine.services().autopilot_on = true;
}

std::string shm_store_path() {
    return "/dev/shm/busdrive_level_bench_" + std::to_string(::getpid()) + ".db";
}

void level1_frame_loop(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    const bool in_memory_disk = state.range(0) != 0;
    const std::string store = in_memory_disk ? shm_store_path() : std::string();
    {
        Engine engine(EngineOptions{store, nullptr});
        mark_per_frame_keys(engine.store());
        if (!engine.scene_info("Level1")) {
            state.SkipWithError("no Level1 scene");
            return;
        }
        int second = 0;
        for (auto _ : state) {
            if (second++ % kSecondsPerLoad == 0) {
                state.PauseTiming();
                start_level(engine);
                state.ResumeTiming();
            }
            for (int i = 0; i < kFramesPerSecond; ++i) engine.step(kFrame_s);
        }
        // The time column is milliseconds per simulated second; this is the same per frame.
        state.counters["us_per_frame"] = benchmark::Counter(double(state.iterations()) * kFramesPerSecond,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    if (in_memory_disk) {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(store + suffix, ignored);
    }
}
BENCHMARK(level1_frame_loop)->ArgName("shm_store")->Arg(0)->Arg(1)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);

// Levels on the autopilot as a player would see them played: each from its start until its
// complete dialog opens (or its time limit runs out), only the frame loop timed. Arg -1 plays all
// ten back to back; 0 to 9 one level. "ms_per_sim_s" is the frame loop's cost per simulated second
// by the clock, "cpu_ms_per_sim_s" by the processor time this process spent, which a busy
// machine moves far less; "completed" counts the levels that ended complete.
double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

void levels_on_autopilot(benchmark::State& state) {
    bool completed = false;
    const LogSink previous = set_debug_sink([&](std::string_view line) {
        if (line.find("here Web are current level") != std::string_view::npos) completed = true;
    });
    Engine engine(EngineOptions{std::string(), nullptr});
    mark_per_frame_keys(engine.store());
    const int only = int(state.range(0));
    double simulated_s = 0.0, wall_ms = 0.0, cpu_ms = 0.0;
    int completions = 0;
    for (auto _ : state) {
        for (int level = 0; level < kLevelCount; ++level) {
            if (only >= 0 && level != only) continue;
            state.PauseTiming();
            start_level(engine, level);
            completed = false;
            const int max_frames = int(level_table()[level].level_time_s * kFramesPerSecond);
            state.ResumeTiming();
            const auto wall_start = std::chrono::steady_clock::now();
            const double cpu_start_ms = process_cpu_ms();
            int frames = 0;
            for (; frames < max_frames && !completed; ++frames) engine.step(kFrame_s);
            cpu_ms += process_cpu_ms() - cpu_start_ms;
            wall_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start).count();
            simulated_s += frames * double(kFrame_s);
            completions += completed ? 1 : 0;
        }
    }
    state.counters["ms_per_sim_s"] = wall_ms / simulated_s;
    state.counters["cpu_ms_per_sim_s"] = cpu_ms / simulated_s;
    state.counters["completed"] = completions;
    set_debug_sink(previous);
}
BENCHMARK(levels_on_autopilot)->ArgName("level")->DenseRange(-1, kLevelCount - 1)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace
