// Loading a level file and building its template: parsing and checking the file, then making
// every object of the level (ground, road, pieces, scenery, route) in an engine, as the gameplay
// scene does when it starts. The argument is the level index: level 2 (passengers and traffic) and
// level 7 (traffic, lights, a stop, the police stop and the terminal). The generated levels show how
// building and a frame grow with the level: a straight road of some kilometres with its roadside
// scenery, and the same road holding rows of coins (three rows of 60 side by side every 500 m).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/level_file.h"
#include "content/shipped_levels.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <stdexcept>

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

// Parsing a level of one hammer, with (1) or without (0) a [piece.fields] entry: what checking the
// entry costs, the piece's trial build in a scratch engine included.
void level_file_fields_check(benchmark::State& state) {
    std::string text = "theme = \"grass\"\n[road]\npoints = [[0, 0], [0, 300]]\n[[piece]]\nkind = \"hammer\"\nat_m = 100\n";
    if (state.range(0)) text += "[piece.fields]\n\"HammerSwing.period_s\" = 20\n";
    for (auto _ : state) benchmark::DoNotOptimize(parse_level(text, "hammer.toml").plan);
}
BENCHMARK(level_file_fields_check)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

constexpr int kCoinsPerGroup = 180;

std::string generated_level(float road_km, int coin_groups) {
    std::string text = "theme = \"grass\"\n[road]\npoints = [[0, 0], [0, " + std::to_string(road_km * 1000.0f) + "]]\n";
    for (int group = 0; group < coin_groups; ++group)
        for (const char* side : {"left", "middle", "right"})
            text += "[[piece]]\nkind = \"coins\"\ncount = 60\nat_m = " + std::to_string(100 + 500 * group) +
                    "\nside = \"" + side + "\"\n";
    return text;
}

// Parsing, building and the first frame, which puts every collider in the physics world.
void build_and_first_frame(Engine& engine, const std::string& text) {
    const LevelLoad load = parse_level(text, "generated.toml");
    if (!load.plan) throw std::runtime_error(load.error_lines().front());
    build_level(engine, nullptr, *load.plan, "Level");
    engine.step(1.0f / 60.0f);
}

void generated_level_build(benchmark::State& state, float road_km, int coin_groups) {
    set_debug_sink([](std::string_view) {});
    const std::string text = generated_level(road_km, coin_groups);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        build_and_first_frame(*engine, text);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

// Arg: the road's length in kilometres; "us_per_km" the build's cost per kilometre.
void long_road_build(benchmark::State& state) {
    generated_level_build(state, float(state.range(0)), 0);
    state.counters["us_per_km"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(long_road_build)->ArgName("km")->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

// Arg: groups of 180 coins, one every 500 m of road.
void coins_build(benchmark::State& state) {
    const int groups = int(state.range(0));
    generated_level_build(state, 0.5f * float(groups) + 0.5f, groups);
    state.counters["us_per_coin"] = benchmark::Counter(double(state.iterations()) * groups * kCoinsPerGroup * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(coins_build)->ArgName("groups")->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

// A frame of the same level, nothing driving: what its standing coins cost.
void coins_frame(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    const int groups = int(state.range(0));
    Engine engine;
    build_and_first_frame(engine, generated_level(0.5f * float(groups) + 0.5f, groups));
    for (auto _ : state) engine.step(1.0f / 60.0f);
    state.counters["us_per_coin"] = benchmark::Counter(double(state.iterations()) * groups * kCoinsPerGroup * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(coins_frame)->ArgName("groups")->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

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
