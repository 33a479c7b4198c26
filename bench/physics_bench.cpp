// One fixed physics step of a driving scene: five buses driven on a ground box, twenty traffic
// cars moved by placement round a loop (kinematic bodies), ten stop zones on the loop; optionally
// with a thousand static scenery boxes beside the road, as a full scene has.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace {

constexpr float kLoopRadius_m = 80.0f;
constexpr float kTrafficSpeed_mps = 12.0f;
constexpr int kBuses = 5;
constexpr int kTrafficCars = 20;
constexpr int kStopZones = 10;

SceneObject& add_box(Engine& engine, const char* name, Vec3 position, Vec3 size, bool trigger = false) {
    SceneObject& object = engine.create(name);
    object.set_position(position);
    Collider& collider = object.add<Collider>();
    collider.size = size;
    collider.is_trigger = trigger;
    return object;
}

Vec3 on_loop(float angle_rad) { return {kLoopRadius_m * std::cos(angle_rad), 0.8f, kLoopRadius_m * std::sin(angle_rad)}; }

struct DrivingScene {
    explicit DrivingScene(int scenery_boxes) {
        add_box(engine, "ground", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
        for (int i = 0; i < kBuses; ++i) {
            SceneObject& bus = add_box(engine, "bus", {-30.0f + 15.0f * i, 1.5f, 0.0f}, {2.5f, 3.0f, 11.0f});
            bus.add<RigidBody>().mass_kg = 12000.0f;
            buses.push_back(bus.get<RigidBody>());
        }
        for (int i = 0; i < kTrafficCars; ++i) {
            SceneObject& car = add_box(engine, "car", on_loop(0.0f), {1.8f, 1.5f, 4.2f});
            car.add<RigidBody>().set_kinematic(true);
            traffic.push_back(&car);
        }
        for (int i = 0; i < kStopZones; ++i)
            add_box(engine, "stop zone", on_loop(6.2832f * i / kStopZones), {6.0f, 3.0f, 12.0f}, true);
        for (int i = 0; i < scenery_boxes; ++i) {
            const float angle_rad = 6.2832f * i / scenery_boxes;
            const float distance_m = kLoopRadius_m + 12.0f + 4.0f * (i % 5);
            add_box(engine, "building", {distance_m * std::cos(angle_rad), 3.0f, distance_m * std::sin(angle_rad)},
                    {3.0f, 6.0f, 3.0f});
        }
    }

    // What the game does each step before the solver: traffic follows its path, buses drive.
    void step() {
        time_s += Time::kPhysicsStep;
        for (size_t i = 0; i < traffic.size(); ++i) {
            const float angle_rad = time_s * kTrafficSpeed_mps / kLoopRadius_m + 6.2832f * i / kTrafficCars;
            traffic[i]->set_position(on_loop(angle_rad));
            traffic[i]->set_euler_deg({0.0f, -glm::degrees(angle_rad), 0.0f});
        }
        for (RigidBody* bus : buses) {
            SceneObject& object = bus->object();
            bus->add_force_at(object.forward() * 40000.0f, object.transform_point({0.0f, -1.2f, 4.0f}));
            bus->add_torque(object.up() * 30000.0f);
        }
        events.clear();
        engine.physics().step(Time::kPhysicsStep, events);
    }

    Engine engine;
    std::vector<RigidBody*> buses;
    std::vector<SceneObject*> traffic;
    std::vector<PhysicsEvent> events;
    float time_s = 0.0f;
};

void BM_PhysicsStep(benchmark::State& state) {
    DrivingScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) scene.step();  // buses settled and under way
    size_t events = 0;
    for (auto _ : state) {
        scene.step();
        events += scene.events.size();
    }
    state.counters["events_per_step"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->ArgName("scenery_boxes")->Arg(0)->Arg(1000);

}  // namespace
