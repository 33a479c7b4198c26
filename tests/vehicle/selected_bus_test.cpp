// Showing and following the chosen bus: the vehicle manager, the map pointer and their fallback
// for a stored bus number that names no bus.
#include <gtest/gtest.h>

#include "game/game_keys.h"
#include "tests/support/test_support.h"
#include "vehicle/car_pointer_script.h"
#include "vehicle/vehicle_manager_script.h"

namespace {

void expect_near(Vec3 actual, Vec3 expected) {
    EXPECT_LT(distance(actual, expected), 1e-3f) << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// "Cars" with five hidden buses spread along x, a vehicle manager listing them, and a map pointer
// at (0, 50, 0) lying at 90 degrees roll.
struct BusScene {
    explicit BusScene(Engine& engine) {
        SceneObject& cars = engine.create("Cars");
        manager = &engine.create("VehicleManager").add<VehicleManagerScript>();
        for (int number = 1; number <= kBusCount; ++number) {
            SceneObject& bus = engine.create("Bus " + std::to_string(number), &cars);
            bus.set_position({10.0f * number, 0.0f, 0.0f});
            bus.hide();
            manager->Cars.push_back(bus);
        }
        pointer = &engine.create("MapPointer");
        pointer->set_position({0.0f, 50.0f, 0.0f});
        pointer->set_euler_deg({0.0f, 0.0f, 90.0f});
        pointer->add<CarPointerScript>();
    }
    std::vector<SceneObject*> shown_buses() const {
        std::vector<SceneObject*> shown;
        for (const Ref<>& bus : manager->Cars)
            if (bus->is_shown()) shown.push_back(bus.object());
        return shown;
    }
    SceneObject* bus(int index) const { return manager->Cars[index].object(); }

    VehicleManagerScript* manager = nullptr;
    SceneObject* pointer = nullptr;
};

TEST(SelectedBusTest, Bus3IsShownPublishedAndFollowedByTheMapPointer) {
    LogCapture log;
    Engine engine;
    BusScene scene(engine);
    engine.store().set_int(keys::kSelectedBus, 3);
    step_frames(engine, 1);
    EXPECT_EQ(log.debug, std::vector<std::string>{"3"});
    EXPECT_EQ(VehicleManagerScript::car_no, 2);
    ASSERT_EQ(scene.shown_buses(), std::vector<SceneObject*>{scene.bus(2)});
    EXPECT_EQ(VehicleManagerScript::SelectedCar.object(), scene.bus(2));
    expect_near(scene.pointer->position(), {30.0f, 50.0f, 0.0f});
    EXPECT_TRUE(log.errors.empty());
}

TEST(SelectedBusTest, PointerTakesTheBusPositionAndHeadingKeepingItsHeightTiltAndRoll) {
    Engine engine;
    BusScene scene(engine);
    engine.store().set_int(keys::kSelectedBus, 1);
    scene.bus(0)->set_position({10.0f, 4.0f, -7.0f});
    scene.bus(0)->set_euler_deg({5.0f, 30.0f, 2.0f});
    step_frames(engine, 1);
    expect_near(scene.pointer->position(), {10.0f, 50.0f, -7.0f});
    expect_near(scene.pointer->euler_deg(), {0.0f, 30.0f, 90.0f});
}

// Absent, zero, negative or past the last bus: bus 1 everywhere, with one error line from each
// reader given a number that names no bus (the pointer reads an absent key as bus 1).
TEST(SelectedBusTest, StoredNumberNamingNoBusFallsBackToBus1) {
    struct Case {
        const char* name;
        bool stored;
        int number;
        size_t error_lines;
    };
    const Case cases[] = {{"absent", false, 0, 1}, {"zero", true, 0, 2}, {"six", true, 6, 2}, {"negative", true, -4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Engine engine;
        BusScene scene(engine);
        if (c.stored) engine.store().set_int(keys::kSelectedBus, c.number);
        step_frames(engine, 1);
        EXPECT_EQ(scene.shown_buses(), std::vector<SceneObject*>{scene.bus(0)});
        EXPECT_EQ(VehicleManagerScript::car_no, 0);
        EXPECT_EQ(VehicleManagerScript::SelectedCar.object(), scene.bus(0));
        expect_near(scene.pointer->position(), {10.0f, 50.0f, 0.0f});
        EXPECT_EQ(log.errors.size(), c.error_lines);
    }
}

}  // namespace
