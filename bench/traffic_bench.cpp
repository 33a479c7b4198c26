// Traffic's cost: one frame and one physics step of level 7 as the game plays it (the autopilot
// driving, its oncoming, crossing and flagged-down cars with their lights and zones), and one frame
// of bare roads with none or twenty traffic cars, whose difference is what twenty cars cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/traffic_cars.h"
#include "game/game_keys.h"
#include "missions/enable_traffic_colliders.h"
#include "platform/engine.h"

namespace {

constexpr float kFrame_s = 1.0f / 60.0f;

// "Level1" on level index 6, the objective confirmed and the autopilot driving for `warm_up_s`
// (20 s: past the junction, on the move, the traffic all under way).
struct LevelSeven {
    explicit LevelSeven(float warm_up_s) {
        engine.store().set_int(keys::kCurrentLevel, 6);
        engine.store().set_int(keys::kSelectedBus, 1);
        engine.services().autopilot_on = true;
        engine.load_scene_now(scenes::kLevel1);
        engine.step(kFrame_s);
        if (SceneObject* ok = engine.find_by_name_quiet("OkButton")) engine.press_button(*ok);
        for (float t = 0.0f; t < warm_up_s; t += kFrame_s) engine.step(kFrame_s);
    }
    Engine engine;
};

void BM_Level7Frame(benchmark::State& state) {
    LevelSeven level(20.0f);
    for (auto _ : state) level.engine.step(kFrame_s);
}
// 3000 frames: from 20 s to 70 s of the level, the bus driving, stopping and the traffic all
// under way, and well before the level ends.
BENCHMARK(BM_Level7Frame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_Level7PhysicsStep(benchmark::State& state) {
    LevelSeven level(20.0f);
    std::vector<PhysicsEvent> events;
    for (auto _ : state) {
        events.clear();
        level.engine.physics().step(Time::kPhysicsStep, events);
    }
}
BENCHMARK(BM_Level7PhysicsStep)->Unit(benchmark::kMicrosecond);

// A ground slab and `cars` traffic cars spread round a square loop of lanes 400 m a side.
struct TrafficOnly {
    explicit TrafficOnly(int cars) {
        SceneObject& ground = engine.create("Ground");
        ground.set_position({200.0f, -0.5f, 200.0f});
        ground.add<Collider>().size = {600.0f, 1.0f, 600.0f};
        SceneObject& root = engine.create("Traffic");
        auto& colliders = root.add<EnableTrafficColliders>();
        CarDrive drive;
        drive.path = {{0, 0, 0}, {0, 0, 400}, {400, 0, 400}, {400, 0, 0}};
        drive.loop = true;
        drive.speed_mps = 9.0f;
        for (int i = 0; i < cars; ++i) {
            drive.start_m = 1600.0f * static_cast<float>(i) / static_cast<float>(cars);
            SceneObject& car = build_traffic_car(engine, root, "Car " + std::to_string(i), static_cast<CarModel>(i % 4), drive, i);
            colliders.trafficCars.emplace_back(&car_box_collider(car));
        }
        for (int frame = 0; frame < 120; ++frame) engine.step(kFrame_s);  // colliders on, all driving
    }
    Engine engine;
};

void BM_TrafficFrame(benchmark::State& state) {
    TrafficOnly scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.engine.step(kFrame_s);
}
BENCHMARK(BM_TrafficFrame)->ArgName("cars")->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
