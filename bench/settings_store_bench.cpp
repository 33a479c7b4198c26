// What the store costs a frame: a float written every frame (the level clock), a write of an
// unchanged value, and a plain read. The write benchmarks time each call on its own, because a
// frame cares about the slow tail (WAL checkpoints) more than about the mean.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings_store.h"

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

// One float write per iteration with a new value each time, like the per-frame clock, with an
// optional pause between writes as between frames: then caches go cold and the background
// checkpoints get to finish, which is nearer what a frame pays than the back-to-back run.
void timed_float_writes(benchmark::State& state, bool pause_between_writes) {
    TempStore temp;
    std::vector<double> samples_us;
    samples_us.reserve(static_cast<size_t>(state.max_iterations));
    int64_t frame = 0;
    for (auto _ : state) {
        float clock_s = static_cast<float>(++frame) / 60.0f;
        auto start = std::chrono::steady_clock::now();
        temp.store().set_float("clock", clock_s);
        auto end = std::chrono::steady_clock::now();
        samples_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (!pause_between_writes) continue;
        state.PauseTiming();
        std::this_thread::sleep_for(kFrameGap);
        state.ResumeTiming();
    }
    report_latency(state, samples_us);
}

void set_float_changing(benchmark::State& state) { timed_float_writes(state, false); }
BENCHMARK(set_float_changing)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void set_float_paced(benchmark::State& state) { timed_float_writes(state, true); }
BENCHMARK(set_float_paced)->Iterations(3000)->Unit(benchmark::kMicrosecond);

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
