// Frames per second of the windowed game in Level1 at 1280x720, drawn off screen: each frame is
// the engine step, reading the scene, drawing it with its interface, and waiting for the GPU.
// The bus drives on autopilot so the view moves as in play. Run under Xvfb (or any display) with
// Mesa to get the software-rendering figure:
//   xvfb-run -s "-screen 0 1280x720x24" ./render_bench
// "cpu_ms" is the processor time of the whole process per frame, the software renderer's threads
// included: on a busy machine it moves far less than the frame rate does.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/engine.h"
#include "platform/window/window_app.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;

double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
constexpr int kWarmUpFrames = 30;

void BM_Level1Frame(benchmark::State& state) {
    WindowOptions options;
    options.first_scene = "Level1";
    options.quality = state.range(0) != 0 ? QualityChoice::high : QualityChoice::low;
    auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
    if (!game || game->engine().scene_name() != "Level1") {
        state.SkipWithError("no window (no display?) or no Level1 scene");
        return;
    }
    game->engine().services().autopilot_on = true;
    for (int i = 0; i < kWarmUpFrames; ++i) game->frame(kFrame_s);
    game->finish_drawing();
    const double cpu_start_ms = process_cpu_ms();
    for (auto _ : state) {
        game->frame(kFrame_s);
        game->finish_drawing();
    }
    state.counters["cpu_ms"] = (process_cpu_ms() - cpu_start_ms) / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level1Frame)->ArgName("high_quality")->Arg(1)->Arg(0)->UseRealTime()->MinTime(4.0)->Unit(benchmark::kMillisecond);
}  // namespace
