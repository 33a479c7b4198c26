// The cost of one physics step of a busy level: five buses driving on their wheel rays and twenty
// traffic cars carried round their roads by path movers, each with a trigger volume round it.
// One engine step of exactly one physics step (0.02 s), so the figure includes the movers'
// per-frame step, the trigger bookkeeping and one bus's speed write to the store along with the
// solver. Without a chase camera every shown bus takes the held input, so all five drive.
#include <benchmark/benchmark.h>

#include "content/buses.h"
#include "platform/engine.h"
#include "vehicle/bus_driver.h"
#include "platform/log.h"
#include "platform/path_mover.h"

namespace {

constexpr float kStep_s = Time::kPhysicsStep;

// Ground tiles of a level's size over a 1.2 km square.
void build_ground(Engine& engine) {
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) {
            SceneObject& tile = engine.create("Ground");
            tile.set_position({400.0f * x, -0.5f, 400.0f * z});
            tile.add<Collider>().size = {400.0f, 1.0f, 400.0f};
        }
}

// A traffic car: a box body moved round a square block, a trigger volume round it.
void build_traffic_car(Engine& engine, int index) {
    SceneObject& car = engine.create("Traffic " + std::to_string(index));
    const float offset = 20.0f * static_cast<float>(index % 10);
    const float side = 150.0f + 30.0f * static_cast<float>(index / 10);
    car.set_position({-side, 0.0f, -side + offset});
    auto& body_box = car.add<Collider>();
    body_box.size = {2.0f, 1.6f, 4.5f};
    body_box.centre = {0.0f, 0.8f, 0.0f};
    SceneObject& zone = engine.create("Stop zone", &car);
    auto& zone_box = zone.add<Collider>();
    zone_box.is_trigger = true;
    zone_box.size = {8.0f, 3.0f, 14.0f};
    zone_box.centre = {0.0f, 1.5f, 0.0f};
    auto& mover = car.add<PathMover>();
    mover.waypoints = {{-side, 0, side}, {side, 0, side}, {side, 0, -side}, {-side, 0, -side}};
    mover.speed_mps = 10.0f;
    mover.loop = true;
}

void build_level(Engine& engine, int buses, int traffic_cars) {
    build_ground(engine);
    for (int i = 0; i < buses; ++i) {
        SceneObject& bus = build_driveable_bus(engine, nullptr, i % 5 + 1);
        bus.set_position({-40.0f + 20.0f * i, 0.0f, 0.0f});
        bus.get<BusDriver>()->publishes_speed = i == 0;  // as in play: one bus feeds the gauge
    }
    for (int i = 0; i < traffic_cars; ++i) build_traffic_car(engine, i);
    engine.services().held_drive = {0.7f, 0.25f, false};  // every bus drives in circles
    for (int i = 0; i < 100; ++i) engine.step(kStep_s);    // settled and rolling
}

void physics_step(benchmark::State& state) {
    set_debug_sink([](std::string_view) {});
    Engine engine;
    build_level(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) engine.step(kStep_s);
    state.counters["buses"] = static_cast<double>(state.range(0));
    state.counters["movers"] = static_cast<double>(state.range(1));
}
BENCHMARK(physics_step)
    ->Args({5, 20})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({0, 20})
    ->ArgNames({"buses", "movers"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
