// The autopilot drives a real bus along a route only through the controller's pedals and wheel,
// stops where the route says, presses a route button once it is shown, and holds a stop until its
// hold says go.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "platform/autopilot.h"
#include "platform/components.h"
#include "tests/support/test_support.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class DoorCounter final : public Behaviour {
public:
    static constexpr const char* kKindName = "DoorCounter";
    static void describe(Kind<DoorCounter>& kind) { kind.op("DoorOpenButtonClicked", &DoorCounter::DoorOpenButtonClicked); }
    void DoorOpenButtonClicked() { ++presses; }
    int presses = 0;
};
BUSDRIVE_REGISTER_BEHAVIOUR(DoorCounter);

float flat_distance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

class AutopilotTest : public ::testing::Test {
protected:
    // Ground 400 m square; a route north, a stop with a door button up a bend to the east, and a
    // last point further on.
    void SetUp() override {
        SceneObject& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 100.0f});
        ground.add<Collider>().size = {400.0f, 1.0f, 400.0f};
        bus = &build_driveable_bus(engine, nullptr, 1);
        SceneObject& level = engine.create("Level 1");
        route = &level.add<AutopilotRoute>();
        RouteStep north;
        north.point = {0, 0, 60};
        north.speed_kmh = 40.0f;
        RouteStep stop;
        stop.point = {40, 0, 110};
        stop.speed_kmh = 30.0f;
        stop.stop_s = 1.0f;
        stop.press = "OpenGateButton";
        RouteStep last;
        last.point = {40, 0, 190};
        route->steps = {north, stop, last};
        doors = &engine.create("Doors").add<DoorCounter>();
        door_button = &engine.create("OpenGateButton").add<UiButton>();
        door_button->on_press.push_back(bind_operation(*doors, "DoorOpenButtonClicked"));
        door_button->object().hide();
        engine.services().autopilot_on = true;
    }
    void run_until(const std::function<bool()>& done, float max_s) {
        for (int frame = 0; frame < static_cast<int>(max_s / kDt) && !done(); ++frame) engine.step(kDt);
    }

    LogCapture log;
    Engine engine;
    SceneObject* bus = nullptr;
    AutopilotRoute* route = nullptr;
    DoorCounter* doors = nullptr;
    UiButton* door_button = nullptr;
};

TEST_F(AutopilotTest, DrivesTheRouteStopsAtTheStopAndWaitsForItsButton) {
    Autopilot& pilot = *bus->get<Autopilot>();
    VehicleController& kit = *bus->get<VehicleController>();
    run_until([&] { return pilot.step_index() == 1 && std::abs(kit.speed_kmh()) < 0.5f; }, 60.0f);
    ASSERT_EQ(pilot.step_index(), 1u);
    EXPECT_LT(flat_distance(bus->position(), {40, 0, 110}), route->stop_radius_m * 1.5f);
    step_seconds(engine, 4.0f);
    EXPECT_EQ(pilot.step_index(), 1u) << "waits while the door button is hidden";
    EXPECT_EQ(doors->presses, 0);
    door_button->object().show();
    step_frames(engine, 2);
    EXPECT_EQ(doors->presses, 1);
    EXPECT_EQ(pilot.step_index(), 2u);
    run_until([&] { return pilot.is_route_done() && std::abs(kit.speed_kmh()) < 0.5f; }, 60.0f);
    EXPECT_TRUE(pilot.is_route_done());
    EXPECT_LT(flat_distance(bus->position(), {40, 0, 190}), 8.0f);
    EXPECT_GT(bus->up().y, 0.98f);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(AutopilotTest, DoesNothingWhileSwitchedOff) {
    engine.services().autopilot_on = false;
    step_seconds(engine, 1.0f);
    const Vec3 start = bus->position();
    step_seconds(engine, 5.0f);
    EXPECT_LT(flat_distance(start, bus->position()), 0.01f);
}

TEST_F(AutopilotTest, StopWhoseButtonNeverShowsGoesOnAfterItsWaitWithOneErrorLine) {
    route->steps[1].press_wait_s = 2.0f;
    Autopilot& pilot = *bus->get<Autopilot>();
    run_until([&] { return pilot.step_index() == 2; }, 80.0f);
    EXPECT_EQ(pilot.step_index(), 2u);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(doors->presses, 0);
}

TEST_F(AutopilotTest, AStopWithAHoldStandsUntilTheHoldSaysGo) {
    bool go = false;
    int asked = 0;
    route->steps[1].press.clear();
    route->steps[1].hold_until = [&] {
        ++asked;
        return go;
    };
    Autopilot& pilot = *bus->get<Autopilot>();
    VehicleController& kit = *bus->get<VehicleController>();
    run_until([&] { return asked > 0; }, 60.0f);
    ASSERT_GT(asked, 0) << "asked once the bus has stood its time";
    EXPECT_LT(std::abs(kit.speed_kmh()), 0.5f);
    step_seconds(engine, 5.0f);
    EXPECT_EQ(pilot.step_index(), 1u) << "stands while the hold says wait";
    EXPECT_LT(std::abs(kit.speed_kmh()), 0.5f);
    go = true;
    step_frames(engine, 1);
    EXPECT_EQ(pilot.step_index(), 2u);
    run_until([&] { return kit.speed_kmh() > 10.0f; }, 10.0f);
    EXPECT_GT(kit.speed_kmh(), 10.0f) << "and drives on";
}

}  // namespace
