// The cost of one engine frame with 1,000 scene objects: a third carry a per-frame behaviour,
// the rest are plain visuals and widgets in a shallow tree, as in a busy level.
#include <benchmark/benchmark.h>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

class Spinner final : public Behaviour {
public:
    static constexpr const char* kKindName = "BenchSpinner";
    static void describe(Kind<Spinner>& kind) { kind.wants(Callback::frame); }
    void on_frame() override {
        // Scaled by dt, the turn is 90 degrees per second whatever the step: 1.5 degrees for a dt
        // of 1/60 s.
        angle_deg += 90.0f * engine().time().dt;
        object().set_local_euler_deg({0.0f, angle_deg, 0.0f});
    }
    float angle_deg = 0.0f;
};
BUSDRIVE_REGISTER_BEHAVIOUR(Spinner);

// Each of the 50 groups is one parent and 19 children, 1,000 objects in all. Over i from 0 to 18,
// i % 3 gives 7 spinners, 6 visuals and 6 texts, so 350 objects carry a Spinner.
void build_busy_scene(Engine& engine) {
    for (int group = 0; group < 50; ++group) {
        SceneObject& parent = engine.create("group " + std::to_string(group));
        for (int i = 0; i < 19; ++i) {
            SceneObject& item = engine.create("item " + std::to_string(i), &parent);
            item.set_local_position({float(i), 0.0f, float(group)});
            if (i % 3 == 0) item.add<Spinner>();
            else if (i % 3 == 1) item.add<Visual>();
            else item.add<UiText>().text = "label";
        }
    }
}

void engine_frame_1000_objects(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    Engine engine;
    build_busy_scene(engine);
    // Stepping once before the timed loop keeps any first-frame work out of the result.
    engine.step(1.0f / 60.0f);
    for (auto _ : state) engine.step(1.0f / 60.0f);
    // A fixed figure, not a count: change it together with the loops in build_busy_scene.
    state.counters["objects"] = 1000;
}
BENCHMARK(engine_frame_1000_objects)->Unit(benchmark::kMicrosecond);

void lookup_by_name_1000_objects(benchmark::State& state) {
    Engine engine;
    build_busy_scene(engine);
    // Made after the other 1,000 and under a name none of them has, so there is one match.
    engine.create("target");
    for (auto _ : state) benchmark::DoNotOptimize(engine.find_by_name_quiet("target"));
}
BENCHMARK(lookup_by_name_1000_objects)->Unit(benchmark::kMicrosecond);

}  // namespace
