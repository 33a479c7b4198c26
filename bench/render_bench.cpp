// Frames of the windowed game in Level1 at 1280x720, drawn off screen: each frame is the engine
// step, reading the scene, drawing it with its interface, and waiting for the GPU. The bus drives
// on autopilot: with "driving" the start dialog's OK is pressed first, so the view moves as in
// play; without it the bus stands behind the dialog. Run under Xvfb (or any display) with Mesa to
// get the software-rendering figure:
//   xvfb-run -s "-screen 0 1280x720x24" ./render_bench
// Every run draws the same frames: a fixed number after the same warm-up, at a fixed frame time,
// so two builds are compared on the same stretch of the drive. Each frame is timed on its own and
// the medians are reported: "frame_ms" is the wall time of a frame, "fps" its inverse, and
// "cpu_ms" the processor time of the whole process in that frame, the software renderer's
// threads included (on a busy machine it moves far less than the frame rate does).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/engine.h"
#include "platform/window/window_app.h"

namespace {
constexpr float kFrame_s = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 240;

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_Level1Frame(benchmark::State& state) {
    WindowOptions options;
    options.first_scene = "Level1";
    options.quality = state.range(0) != 0 ? QualityChoice::high : QualityChoice::low;
    auto game = WindowedGame::open(options, WindowedGame::Mode::off_screen);
    if (!game || game->engine().scene_name() != "Level1") {
        state.SkipWithError("no window (no display?) or no Level1 scene");
        return;
    }
    Engine& engine = game->engine();
    engine.services().autopilot_on = true;
    if (state.range(1) != 0) {
        game->frame(kFrame_s);
        SceneObject* ok = engine.find_by_name("OkButton");
        if (!ok || !engine.press_button(*ok)) {
            state.SkipWithError("no start dialog to dismiss");
            return;
        }
        engine.release_button(*ok);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) game->frame(kFrame_s);
    game->finish_drawing();
    std::vector<double> wall_ms, cpu_ms;
    wall_ms.reserve(kMeasuredFrames);
    cpu_ms.reserve(kMeasuredFrames);
    for (auto _ : state) {
        const auto wall_start = std::chrono::steady_clock::now();
        const double cpu_start_ms = process_cpu_ms();
        game->frame(kFrame_s);
        game->finish_drawing();
        cpu_ms.push_back(process_cpu_ms() - cpu_start_ms);
        wall_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start).count());
    }
    const double frame_ms = median(wall_ms);
    state.counters["frame_ms"] = frame_ms;
    state.counters["fps"] = frame_ms > 0.0 ? 1e3 / frame_ms : 0.0;
    state.counters["cpu_ms"] = median(cpu_ms);
}
BENCHMARK(BM_Level1Frame)
    ->ArgNames({"high_quality", "driving"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Iterations(kMeasuredFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace
