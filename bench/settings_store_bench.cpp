// What the store costs a frame: a float written every frame (the level clock) as a key written
// behind and as a progress key committed at once, a write of an unchanged value, a plain read, a
// whole Level1 frame on a store on disk, and a headless one-frame run from start to exit. The write
// benchmarks time each call on its own, because a frame cares about the slow tail more than the mean.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_setup.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFillerKeys = 200;  // about what a finished game keeps: levels, unlocks, options
constexpr std::chrono::milliseconds kFrameGap{2};  // shorter than a real frame, to keep the run short

// A store in its own temporary folder, removed afterwards. Set $BENCH_DIR to measure on a
// particular disk; the default is the system temp folder, which may be memory-backed.
class TempStore {
public:
    TempStore() {
        const char* base = std::getenv("BENCH_DIR");
        fs::path parent = base ? fs::path(base) : fs::temp_directory_path();
        std::string pattern = (parent / "store_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        store_ = std::make_unique<SettingsStore>(dir_ + "/settings.db");
        for (int i = 0; i < kFillerKeys; ++i) store_->set_int("level." + std::to_string(i) + ".stars", i % 4);
    }
    ~TempStore() {
        store_.reset();
        fs::remove_all(dir_);
    }
    SettingsStore& store() { return *store_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::unique_ptr<SettingsStore> store_;
};

double percentile_us(std::vector<double>& samples_us, double fraction) {
    if (samples_us.empty()) return 0.0;
    auto last = static_cast<double>(samples_us.size() - 1);
    auto at = samples_us.begin() + static_cast<std::ptrdiff_t>(fraction * last);
    std::nth_element(samples_us.begin(), at, samples_us.end());
    return *at;
}

void report_latency(benchmark::State& state, std::vector<double>& samples_us) {
    state.counters["median_us"] = percentile_us(samples_us, 0.50);
    state.counters["p99_us"] = percentile_us(samples_us, 0.99);
    state.counters["max_us"] = percentile_us(samples_us, 1.0);
}

// Microseconds since `start`.
double since_us(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// One float write per iteration with a new value each time, like the per-frame clock, with an
// optional pause between writes as between frames: then caches go cold and the background writer
// gets to run, which is nearer what a frame pays than the back-to-back run. `behind` marks the key
// as written behind (as the game marks "Time"); otherwise it is a progress key, committed at once.
void timed_float_writes(benchmark::State& state, bool pause_between_writes, bool behind) {
    TempStore temp;
    if (behind) temp.store().write_behind("clock");
    std::vector<double> samples_us;
    samples_us.reserve(static_cast<size_t>(state.max_iterations));
    int64_t frame = 0;
    for (auto _ : state) {
        float clock_s = static_cast<float>(++frame) / 60.0f;
        auto start = std::chrono::steady_clock::now();
        temp.store().set_float("clock", clock_s);
        samples_us.push_back(since_us(start));
        if (!pause_between_writes) continue;
        state.PauseTiming();
        std::this_thread::sleep_for(kFrameGap);
        state.ResumeTiming();
    }
    report_latency(state, samples_us);
}

void set_float_progress_key(benchmark::State& state) { timed_float_writes(state, false, false); }
BENCHMARK(set_float_progress_key)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void set_float_progress_key_paced(benchmark::State& state) { timed_float_writes(state, true, false); }
BENCHMARK(set_float_progress_key_paced)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void set_float_per_frame_key(benchmark::State& state) { timed_float_writes(state, false, true); }
BENCHMARK(set_float_per_frame_key)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void set_float_per_frame_key_paced(benchmark::State& state) { timed_float_writes(state, true, true); }
BENCHMARK(set_float_per_frame_key_paced)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A level result as the game writes it: three progress keys in one transaction, against the same
// three written one by one.
void level_result_writes(benchmark::State& state, bool together) {
    TempStore temp;
    SettingsStore& store = temp.store();
    std::vector<double> samples_us;
    samples_us.reserve(static_cast<size_t>(state.max_iterations));
    int32_t level = 0;
    for (auto _ : state) {
        ++level;
        const auto start = std::chrono::steady_clock::now();
        {
            std::optional<SettingsStore::Together> group;
            if (together) group.emplace(store);
            store.set_int("CurrentLevel", level);
            store.set_int("level1stars", level % 3 + 1);
            store.set_int("totalLevels", level + 1);
        }
        samples_us.push_back(since_us(start));
    }
    report_latency(state, samples_us);
}

void level_result_together(benchmark::State& state) { level_result_writes(state, true); }
BENCHMARK(level_result_together)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void level_result_one_by_one(benchmark::State& state) { level_result_writes(state, false); }
BENCHMARK(level_result_one_by_one)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A whole frame of Level1 headless, with its store on disk as a player's would be: the level
// clock, the bus speed and the joystick write the store every frame.
void level1_frame_on_disk_store(benchmark::State& state) {
    TempStore temp;
    Engine engine(EngineOptions{temp.dir() + "/level.db", nullptr});
    const LogSink quiet_debug = set_debug_sink([](std::string_view) {});
    mark_per_frame_keys(engine.store());
    engine.store().set_int(keys::kCurrentLevel, 0);
    engine.store().set_int(keys::kSelectedBus, 1);
    engine.load_scene_now(scenes::kLevel1);
    for (int i = 0; i < 2; ++i) engine.step(1.0f / 60.0f);
    if (SceneObject* ok = engine.find_by_name_quiet("OkButton")) engine.press_button(*ok);
    engine.services().autopilot_on = true;
    for (int i = 0; i < 30; ++i) engine.step(1.0f / 60.0f);  // past the start-up frames
    std::vector<double> samples_us;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.step(1.0f / 60.0f);
        samples_us.push_back(since_us(start));
    }
    report_latency(state, samples_us);
    set_debug_sink(quiet_debug);
}
BENCHMARK(level1_frame_on_disk_store)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The game binary run headless on a one-frame script, from spawn to exit, as a test suite runs it.
void headless_one_frame_start_to_exit(benchmark::State& state) {
    TempStore temp;
    const std::string script = temp.dir() + "/one_frame.txt";
    std::ofstream(script) << "frames 1\n";
    std::vector<std::string> words = {BUSDRIVE_BINARY, "--headless", "--script", script};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<double> samples_us;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) != 0) std::abort();
        int status = 0;
        waitpid(child, &status, 0);
        samples_us.push_back(since_us(start));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the run failed");
    }
    posix_spawn_file_actions_destroy(&quiet);
    for (double& sample : samples_us) sample /= 1000.0;
    state.counters["median_ms"] = percentile_us(samples_us, 0.50);
    state.counters["max_ms"] = percentile_us(samples_us, 1.0);
}
BENCHMARK(headless_one_frame_start_to_exit)->Iterations(30)->Unit(benchmark::kMillisecond);

// The same value again, which never reaches the disk.
void set_float_unchanged(benchmark::State& state) {
    TempStore temp;
    temp.store().set_float("volume", 0.8f);
    for (auto _ : state) temp.store().set_float("volume", 0.8f);
}
BENCHMARK(set_float_unchanged);

void get_float_present(benchmark::State& state) {
    TempStore temp;
    temp.store().set_float("clock", 12.5f);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().get_float("clock"));
}
BENCHMARK(get_float_present);

void get_int_present(benchmark::State& state) {
    TempStore temp;
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().get_int("level.117.stars"));
}
BENCHMARK(get_int_present);

void get_int_missing(benchmark::State& state) {
    TempStore temp;
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().get_int("never.written", 3));
}
BENCHMARK(get_int_missing);

}  // namespace
