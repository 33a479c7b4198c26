// The headless frame loop in a real level: Level1 with its start dialog dismissed and the autopilot
// driving, stepped at 1/60 s as the headless runner does. Each iteration is one simulated second
// (60 frames); the level is loaded afresh every 20 simulated seconds, outside the timing, so every
// run covers the same stretch of the drive. The time column (ms per iteration) is the cost of one simulated second.
// The store arg picks where the settings store lives: 0 a fresh temporary file (as the runner
// uses), 1 a file in /dev/shm, which takes the disk out of the store's writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
constexpr int kSecondsPerLoad = 20;

void start_level(Engine& engine) {
    engine.store().set_int(keys::kCurrentLevel, 0);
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
}  // namespace
