// The autopilot drives a real bus along a route only through the controller's pedals and wheel,
// stops where the route says, and presses a route button once it is shown.
#include <gtest/gtest.h>

#include <vector>

#include "content/buses.h"
#include "platform/autopilot.h"
#include "platform/components.h"
#include "tests/support/test_support.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class DoorCounter final : public Behaviour {
public:
    static constexpr const char* kKindName = "DoorCounter";
    // Makes the method reachable by its name, which is how bind_operation ties it to the button in
    // SetUp.
    static void describe(Kind<DoorCounter>& kind) { kind.op("DoorOpenButtonClicked", &DoorCounter::DoorOpenButtonClicked); }
    void DoorOpenButtonClicked() { ++presses; }
    int presses = 0;
};
BUSDRIVE_REGISTER_BEHAVIOUR(DoorCounter);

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
        // With no stop time set, this is a point to pass at speed. The next leg runs from (0, 60)
        // to (40, 110), a bend of about 39 degrees to the east, and the last one goes straight
        // north for 80 m.
        RouteStep north;
        north.point = {0, 0, 60};
        north.speed_kmh = 40.0f;
        RouteStep stop;
        stop.point = {40, 0, 110};
        stop.speed_kmh = 30.0f;
        stop.stop_s = 1.0f;
        // The button is named by its object, so this must match the object created below.
        stop.press = "OpenGateButton";
        RouteStep last;
        last.point = {40, 0, 190};
        route->steps = {north, stop, last};
        doors = &engine.create("Doors").add<DoorCounter>();
        door_button = &engine.create("OpenGateButton").add<UiButton>();
        door_button->on_press.push_back(bind_operation(*doors, "DoorOpenButtonClicked"));
        // Hidden from the start, so the bus reaches its stop before there is anything to press;
        // each test decides when, or whether, it shows.
        door_button->object().hide();
        engine.services().autopilot_on = true;
    }
    // Returns quietly when the time is up, so callers check the state again afterwards. The
    // condition is tested before each frame, and one that already holds runs none.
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
    // The step index turns to 1 as soon as the first point is passed, with the bus still moving,
    // so the speed is needed as well to know that it stands at the stop.
    run_until([&] { return pilot.step_index() == 1 && std::abs(kit.speed_kmh()) < 0.5f; }, 60.0f);
    ASSERT_EQ(pilot.step_index(), 1u);
    EXPECT_LT(flat_distance(bus->position(), {40, 0, 110}), route->stop_radius_m * 1.5f);
    // Well past the 1 s stop time, so what holds the bus now is the hidden button alone.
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

// A press delay counts from when the button shows, not from when the bus arrived.
TEST_F(AutopilotTest, AButtonWithAPressDelayIsPressedThatLongAfterItShows) {
    // Step 1 is the stop with the button.
    route->steps[1].press_delay_s = 0.5f;
    Autopilot& pilot = *bus->get<Autopilot>();
    run_until([&] { return pilot.step_index() == 1 && std::abs(bus->get<VehicleController>()->speed_kmh()) < 0.5f; },
              60.0f);
    // By now the bus has stood four times as long as the delay. If the delay ran from arrival, the
    // press would come as soon as the button showed and the check at 0.4 s would fail.
    step_seconds(engine, 2.0f);
    door_button->object().show();
    step_seconds(engine, 0.4f);
    EXPECT_EQ(doors->presses, 0);
    // Brings the time since the button showed to 0.6 s, just past the 0.5 s delay.
    step_seconds(engine, 0.2f);
    EXPECT_EQ(doors->presses, 1);
}

TEST_F(AutopilotTest, DoesNothingWhileSwitchedOff) {
    engine.services().autopilot_on = false;
    // Settling on the springs shifts the bus a little, so the starting point is taken only after
    // that.
    step_seconds(engine, 1.0f);
    const Vec3 start = bus->position();
    step_seconds(engine, 5.0f);
    EXPECT_LT(flat_distance(start, bus->position()), 0.01f);
}

TEST_F(AutopilotTest, StopWhoseButtonNeverShowsGoesOnAfterItsWaitWithOneErrorLine) {
    // Limits how long the autopilot waits for the button. When the time runs out it logs one error
    // and takes up the next step without pressing anything.
    route->steps[1].press_wait_s = 2.0f;
    Autopilot& pilot = *bus->get<Autopilot>();
    run_until([&] { return pilot.step_index() == 2; }, 80.0f);
    EXPECT_EQ(pilot.step_index(), 2u);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(doors->presses, 0);
}


// A car standing in the bus's way: a kinematic box on the road, as traffic cars are.
SceneObject& standing_car(Engine& engine, Vec3 at) {
    SceneObject& car = engine.create("Car");
    car.set_position(at);
    auto& body = car.add<RigidBody>();
    body.set_kinematic(true);
    body.use_gravity = false;
    auto& box = car.add<Collider>();
    box.size = {1.8f, 1.2f, 4.4f};
    // The box is 1.2 m high around y = 0.85, so its underside is 0.25 m above the road. Its length
    // of 4.4 m puts the rear face 2.2 m behind the car's position.
    box.centre = {0.0f, 0.85f, 0.0f};
    return car;
}

TEST_F(AutopilotTest, StopsBehindABodyAheadAndGoesOnOnceItHasGone) {
    SceneObject& car = standing_car(engine, {0.0f, 0.0f, 45.0f});
    Autopilot& pilot = *bus->get<Autopilot>();
    const float nose_m = bus_spec(1).size_m.z * 0.5f;
    float closest_gap_m = 1e9f;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        engine.step(kDt);
        // The gap runs from the car's rear face at z = 42.8 to the bus's nose. Keeping the
        // smallest value over the 20 s catches a bus that came too close and then rolled back.
        closest_gap_m = std::min(closest_gap_m, (45.0f - 2.2f) - (bus->position().z + nose_m));
    }
    EXPECT_GT(closest_gap_m, pilot.follow_gap_m * 0.5f) << "kept its distance";
    EXPECT_LT(closest_gap_m, pilot.follow_gap_m * 1.5f) << "and came up close";
    EXPECT_LT(std::abs(bus->get<VehicleController>()->speed_kmh()), 0.5f);
    // The first point, at z = 60, lies beyond the car, so the bus has been held up without
    // completing a step.
    EXPECT_EQ(pilot.step_index(), 0u);
    car.set_position({60.0f, 0.0f, 45.0f});
    run_until([&] { return pilot.step_index() >= 1; }, 20.0f);
    EXPECT_EQ(pilot.step_index(), 1u);
}

// A car standing nose to nose with the bus on its line (traffic that halted for a bus across the
// centre line, and waits for it) never moves off: the bus backs off and drives round it, as it
// does round a wall, instead of waiting behind it for good.
TEST_F(AutopilotTest, DrivesRoundACarThatStandsNoseToNoseWithIt) {
    SceneObject& car = standing_car(engine, {0.0f, 0.0f, 45.0f});
    car.set_rotation(quat_from_euler_deg({0.0f, 180.0f, 0.0f}));
    Autopilot& pilot = *bus->get<Autopilot>();
    run_until([&] { return bus->position().z > 45.0f + 6.0f; }, 40.0f);
    EXPECT_GT(bus->position().z, 45.0f + 6.0f) << "still waiting for a car that waits for it";
    run_until([&] { return pilot.step_index() >= 1; }, 20.0f);
    EXPECT_EQ(pilot.step_index(), 1u) << "back on its route";
}

TEST_F(AutopilotTest, AHeldStepIsAStopUntilItsHoldEndsThenAPointToPass) {
    bool red = true;
    // The condition reads the local variable by reference, so setting it to false further down
    // ends the hold without touching the route.
    route->steps[0].hold_while = [&red] { return red; };
    Autopilot& pilot = *bus->get<Autopilot>();
    VehicleController& kit = *bus->get<VehicleController>();
    run_until([&] { return flat_distance(bus->position(), {0, 0, 60}) < 3.0f && std::abs(kit.speed_kmh()) < 0.5f; }, 40.0f);
    step_seconds(engine, 3.0f);
    EXPECT_EQ(pilot.step_index(), 0u) << "waits while held";
    EXPECT_LT(flat_distance(bus->position(), {0, 0, 60}), route->stop_radius_m * 1.5f);
    red = false;
    // The step has no stop time or button of its own, so 5 s are ample for the bus to move on once
    // the hold has ended.
    run_until([&] { return pilot.step_index() >= 1; }, 5.0f);
    EXPECT_EQ(pilot.step_index(), 1u);
}

TEST_F(AutopilotTest, AStepInAMovingFrameIsReachedWhereThatObjectHasGone) {
    SceneObject& marker = engine.create("Marker");
    marker.set_position({0.0f, 0.0f, 30.0f});
    route->steps[0].point = {0.0f, 0.0f, 10.0f};
    // The point is now relative to the marker: 30 + 10 puts it at z = 40 at first, and after the
    // marker moves 70 + 10 puts it at z = 80.
    route->steps[0].frame = marker;
    route->steps[0].stop_s = 0.5f;
    Autopilot& pilot = *bus->get<Autopilot>();
    step_seconds(engine, 1.0f);
    // The marker moves while the bus is already on its way. A target worked out once at the start
    // would stop the bus near z = 40, far short of the 75 checked below.
    marker.set_position({0.0f, 0.0f, 70.0f});
    run_until([&] { return pilot.step_index() >= 1; }, 40.0f);
    EXPECT_EQ(pilot.step_index(), 1u);
    EXPECT_GT(bus->position().z, 75.0f) << "it went on to where the marker's frame put the point";
}

// Switched on with the bus already 50 m up the road, it takes over at the first step neither the
// bus nor the game is past: steps a few metres behind still count as ahead, and a step's own
// word (is_done) beats where its point lies.
TEST_F(AutopilotTest, TakingOverLateStartsAtTheFirstStepNeitherTheBusNorTheGameIsPast) {
    struct Case {
        const char* name;
        int not_done_behind;  // index of a step behind the bus the game says is not done; -1: none
        int done_ahead;       // index of a step ahead the game says is done; -1: none
        size_t expected;
    };
    const Case cases[] = {
        {"by position alone", -1, -1, 2},
        {"a step behind the game is not past", 1, -1, 1},
        {"a step ahead the game is past", -1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RouteStep> steps(5);
        const float z_m[] = {20.0f, 30.0f, 48.0f, 80.0f, 150.0f};
        for (size_t i = 0; i < steps.size(); ++i) steps[i].point = {0.0f, 0.0f, z_m[i]};
        steps[2].stop_s = 10.0f;  // so it is still the current step a frame later
        if (c.not_done_behind >= 0) steps[c.not_done_behind].is_done = [] { return false; };
        if (c.done_ahead >= 0) steps[c.done_ahead].is_done = [] { return true; };
        route->steps = steps;
        route->along_m = [](Vec3 world) { return world.z; };
        engine.services().autopilot_on = false;
        bus->set_position({0.0f, 0.5f, 50.0f});
        step_frames(engine, 2);
        engine.services().autopilot_on = true;
        step_frames(engine, 1);
        EXPECT_EQ(bus->get<Autopilot>()->step_index(), c.expected);
    }
}

// A route that cannot say how far along the road a point lies goes on, after a pause, from the
// step it was at rather than from its first.
TEST_F(AutopilotTest, WithoutDistancesAlongTheRoadItResumesAtItsOwnStep) {
    Autopilot& pilot = *bus->get<Autopilot>();
    run_until([&] { return pilot.step_index() >= 1; }, 40.0f);
    ASSERT_EQ(pilot.step_index(), 1u);
    engine.services().autopilot_on = false;
    step_seconds(engine, 1.0f);
    engine.services().autopilot_on = true;
    step_frames(engine, 1);
    EXPECT_EQ(pilot.step_index(), 1u);
}

// Taken over past a stop whose button is already up (the player drove there), the bus stops where
// it is, rather than turning back for the point, and presses the button.
TEST_F(AutopilotTest, AStopWhoseButtonIsUpCountsAsReachedWhereTheBusStands) {
    route->steps[1].point = {0.0f, 0.0f, 40.0f};
    route->steps.erase(route->steps.begin());
    engine.services().autopilot_on = false;
    bus->set_position({0.0f, 0.5f, 52.0f});  // 12 m past the point
    door_button->object().show();
    step_seconds(engine, 1.0f);
    engine.services().autopilot_on = true;
    Autopilot& pilot = *bus->get<Autopilot>();
    run_until([&] { return pilot.step_index() >= 1; }, 5.0f);
    EXPECT_EQ(doors->presses, 1);
    EXPECT_EQ(pilot.step_index(), 1u);
    EXPECT_GT(bus->position().z, 50.0f) << "it did not drive back to the point";
}

// A post straight between the bus and its next point (the route's line runs through it, as when
// the player left the bus off the road behind a tree): pressing against it gets nowhere, so the
// bus backs off swinging to the clearer side and gets round, rather than backing straight and
// driving into it again for good. A wall too wide to get round close by is left to the level's
// reset button (here a stand-in that puts the bus past the wall).
struct Obstacle {
    float x_m;
    float width_m;
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
    *out << obstacle.width_m << " m wide at x " << obstacle.x_m;
}

class BusPutBack final : public Behaviour {
public:
    static constexpr const char* kKindName = "BusPutBack";
    static void describe(Kind<BusPutBack>& kind) { kind.op("PutBack", &BusPutBack::PutBack); }
    void PutBack() {
        ++presses;
        bus.get()->get<VehicleController>()->put_at({0.0f, 0.5f, 30.0f}, 0.0f);
    }
    Ref<> bus;
    int presses = 0;
};
BUSDRIVE_REGISTER_BEHAVIOUR(BusPutBack);

class AutopilotMeetsObstacle : public AutopilotTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(AutopilotMeetsObstacle, GetsRoundOrResetsRatherThanPressOnForGood) {
    SceneObject& post = engine.create("Post");
    post.set_position({GetParam().x_m, 1.0f, 25.0f});
    post.add<Collider>().size = {GetParam().width_m, 2.0f, 1.0f};
    auto& put_back = engine.create("PutBack").add<BusPutBack>();
    put_back.bus = *bus;
    auto& reset = engine.create("ResetButton").add<UiButton>();
    reset.on_press.push_back(bind_operation(put_back, "PutBack"));
    route->reset_button = "ResetButton";
    Autopilot& pilot = *bus->get<Autopilot>();
    run_until([&] { return pilot.step_index() >= 1; }, 40.0f);
    EXPECT_EQ(pilot.step_index(), 1u) << "stuck at z " << bus->position().z;
    const bool too_wide = GetParam().width_m > 20.0f;
    EXPECT_EQ(put_back.presses, too_wide ? 1 : 0) << (too_wide ? "reset once" : "got round by itself");
}

INSTANTIATE_TEST_SUITE_P(Obstacles, AutopilotMeetsObstacle,
                         ::testing::Values(Obstacle{0.0f, 2.0f}, Obstacle{0.6f, 2.0f}, Obstacle{-0.6f, 2.0f},
                                           Obstacle{-1.5f, 5.0f}, Obstacle{0.0f, 40.0f}));

}  // namespace
