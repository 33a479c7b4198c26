// Loading a level file and building its template: parsing and checking the file, then making
// every object of the level (ground, road, pieces, scenery, route) in an engine, as the gameplay
// scene does when it starts. The argument is the level index: level 2 (passengers and traffic) and
// level 7 (traffic, lights, a stop, the police stop and the terminal).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/level_file.h"
#include "content/shipped_levels.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

std::filesystem::path level_path(int level_index) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.toml", level_index + 1);
    return *levels_folder() / name;
}

void level_file_load(benchmark::State& state) {
    const std::filesystem::path path = level_path(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(load_level_file(path).plan);
}
BENCHMARK(level_file_load)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

void level_file_load_and_build(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    const std::filesystem::path path = level_path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();  // making and tearing down the engine is not part of loading a level
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        const LevelLoad load = load_level_file(path);
        benchmark::DoNotOptimize(&build_level(*engine, nullptr, *load.plan, "Level"));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(level_file_load_and_build)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// The largest files a level may be: N stop bays at one place on a road (every one after the
// first overlaps it, so each is one problem), and a file as near the size cap as the count allows.
void level_file_many_overlapping_pieces(benchmark::State& state) {
    std::string text = "theme = \"grass\"\n[road]\npoints = [[0, 0], [0, 300]]\n";
    for (int64_t i = 0; i < state.range(0); ++i) text += "[[piece]]\nkind = \"stop_bay\"\nat_m = 125\n";
    for (auto _ : state) benchmark::DoNotOptimize(parse_level(text, "many.toml").error_lines());
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(level_file_many_overlapping_pieces)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Stop bays spread along a long road, none overlapping: the overlap grid's good case.
void level_file_many_spread_pieces(benchmark::State& state) {
    const int64_t count = state.range(0);
    std::string text = "theme = \"grass\"\n[road]\npoints = [[0, 0], [0, " + std::to_string(count * 20 + 40) + "]]\n";
    for (int64_t i = 0; i < count; ++i) text += "[[piece]]\nkind = \"stop_bay\"\nat_m = " + std::to_string(20 + i * 20) + "\n";
    for (auto _ : state) benchmark::DoNotOptimize(parse_level(text, "spread.toml").plan);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(level_file_many_spread_pieces)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
