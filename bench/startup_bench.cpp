// The windowed game's start and its memory, at 1280x720 drawn off screen (run under Xvfb with
// Mesa for the software-rendering figures, as render_bench):
//  - first_frame: from opening the window to the first frame of the starting scene drawn and
//    finished on the GPU ("ms" per start; every iteration opens a fresh window);
//  - peak_memory: the process's peak resident size ("peak_MB", VmHWM) after a window has shown
//    Level1 with the autopilot driving for ten seconds. It runs first, so nothing before it in the
//    process can raise the peak.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/window/window_app.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;

double peak_resident_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // the line is in kB
    return 0.0;
}

void peak_memory(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    for (auto _ : state) {
        WindowOptions options;
        options.first_scene = "Level1";
        options.autopilot = true;
        auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
        if (!game) {
            state.SkipWithError("no window (no display?)");
            return;
        }
        for (int i = 0; i < 600; ++i) game->frame(kFrame_s);
        game->finish_drawing();
    }
    state.counters["peak_MB"] = peak_resident_mb();
}
BENCHMARK(peak_memory)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void first_frame(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    for (auto _ : state) {
        auto game = WindowedGame::open(WindowOptions{}, WindowedGame::Mode::off_screen);
        if (!game) {
            state.SkipWithError("no window (no display?)");
            return;
        }
        game->frame(kFrame_s);
        game->finish_drawing();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(first_frame)->Iterations(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}  // namespace
