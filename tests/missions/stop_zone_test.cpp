// Stop zones, the wheels they switch, traffic lights that carry their zones away, cars queueing
// behind one another, and the traffic cars' colliders waiting out the first second.
#include "tests/missions/traffic_fixture.h"

#include "missions/enable_traffic_colliders.h"
#include "missions/traffic_light.h"

namespace {

// Lets cars drive into trigger zones and then moves the zones away, checking which cars pause,
// whose wheels turn and when they go on. Pausing and wheel spin are separate states: is_paused
// reads the path mover's waiting flag, wheels_spin reads whether the wheel component is enabled,
// so a paused car can have turning wheels. SetUp prepares three cars on separate lanes or spots,
// with their boxes switched on so that zones can detect them. The last tests cover the delayed
// switching of those boxes and a light with a queue.
class StopZoneTest : public TrafficTest {
protected:
    // Two flaggable cars (their wheel switches set to their own cars, as the template must) and a
    // plain car that zones act on, all driving north.
    void SetUp() override {
        // Has to run first: it creates the root the cars are built under and clears the static
        // TrafficCar.
        TrafficTest::SetUp();
        CarDrive zoned = north(3.0f, 0.0f);
        // north() turns this off by default, so the flaggable cars drive through zones without
        // pausing and only the plain car halts.
        zoned.obeys_stop_zones = true;
        flagged_a = &build_flaggable_car(engine, *root, "FlaggedA", CarModel::sedan, north(-3.0f, 0.0f), 1);
        flagged_b = &build_flaggable_car(engine, *root, "FlaggedB", CarModel::taxi, north(-15.0f, 0.0f), 2);
        plain = &build_traffic_car(engine, *root, "Plain", CarModel::van, zoned, 3);
        for (SceneObject* car : {flagged_a, flagged_b, plain}) switch_on_box(*car);
        // give_button dereferences the car's TrafficStop, so only the cars built as flaggable are
        // passed to it.
        for (SceneObject* car : {flagged_a, flagged_b}) give_button(*car);
        run_s(0.1f);
    }
    SceneObject* flagged_a = nullptr;
    SceneObject* flagged_b = nullptr;
    SceneObject* plain = nullptr;
};

TEST_F(StopZoneTest, AZoneHaltsACarUntilItLeavesAndNeverLetsGoWhileItStands) {
    add_zone(3.0f, 20.0f);
    // The zone is 3 m deep and begins at z = 18.5. At 6 m/s the car could cover 24 m in 4 s, so it
    // has time to reach it.
    run_s(4.0f);
    ASSERT_TRUE(is_paused(*plain));
    EXPECT_EQ(count("cars stop"), 1);
    EXPECT_EQ(count("traffic stop"), 1);
    const Vec3 halted_at = plain->position();
    EXPECT_LT(halted_at.z, 20.0f);
    run_s(20.0f);
    // Exact equality is meant: a halted car must not creep at all.
    EXPECT_EQ(plain->position(), halted_at) << "a zone that never moves never releases the car";
}

TEST_F(StopZoneTest, AnyCarInAZoneStopsEveryFlaggableCarsWheelsAndLeavingStartsThemAll) {
    SceneObject& zone = add_zone(3.0f, 20.0f);
    bring_bus_behind(add_bus("Bus"), *flagged_a);  // halts A by the bus
    run_s(4.0f);
    ASSERT_TRUE(is_paused(*plain));
    EXPECT_FALSE(wheels_spin(*flagged_a));
    EXPECT_FALSE(wheels_spin(*flagged_b)) << "still driving, yet its wheels stop";
    EXPECT_FALSE(is_paused(*flagged_b));
    // Moving the zone away is what ends the overlap, since the halted car cannot drive out of it.
    zone.set_position({3.0f, 1.5f, -200.0f});
    run_s(0.1f);
    EXPECT_FALSE(is_paused(*plain));
    EXPECT_TRUE(wheels_spin(*flagged_a)) << "halted by the bus, yet its wheels spin again";
    EXPECT_TRUE(wheels_spin(*flagged_b));
    EXPECT_TRUE(is_paused(*flagged_a));
}

TEST_F(StopZoneTest, ACarHaltedByTheBusAndAZoneDrivesOnWhenEitherEnds) {
    CarDrive drive = north(9.0f, 0.0f);
    drive.obeys_stop_zones = true;
    SceneObject& both = build_flaggable_car(engine, *root, "Both", CarModel::pickup, drive, 4);
    switch_on_box(both);
    give_button(both);
    SceneObject& zone = add_zone(9.0f, 12.0f);
    run_s(3.0f);
    ASSERT_TRUE(is_paused(both));
    SceneObject& bus = add_bus("Bus");
    // The bus comes only after the zone has halted the car, so both reasons hold at once. They
    // share one waiting flag, and whichever ends first clears it.
    bring_bus_behind(bus, both);
    run_s(0.1f);
    zone.set_position({9.0f, 1.5f, -200.0f});
    run_s(0.1f);
    EXPECT_FALSE(is_paused(both)) << "the zone ended first and released it, bus or no bus";
}

TEST_F(StopZoneTest, WheelsTurnAThousandDegreesASecondOnlyWhileSwitchedOn) {
    SceneObject& wheel = *plain->child("WheelFR");
    const Quat before = wheel.local_rotation();
    // Six frames of 0.01 s make 0.06 s, which at 1000 degrees a second is 60 degrees, far enough
    // below a full turn for the angle not to wrap.
    step_frames(engine, 6, 0.01f);
    const float turned_deg = glm::degrees(glm::angle(glm::inverse(before) * wheel.local_rotation()));
    EXPECT_NEAR(turned_deg, 60.0f, 0.1f);
    // The turn is taken relative to the starting rotation, so its axis is in the wheel's own
    // frame. A wheel turning backwards would give -1.
    EXPECT_NEAR(glm::dot(glm::axis(glm::inverse(before) * wheel.local_rotation()), Vec3(1, 0, 0)), 1.0f, 1e-3f);
    plain->get<wheelrotation>()->set_enabled(false);
    const Quat stopped = wheel.local_rotation();
    run_s(0.5f);
    EXPECT_EQ(wheel.local_rotation(), stopped);
}

TEST_F(StopZoneTest, TheCollidersStayOffForExactlyTheFirstSecondThenAllComeOnAtOnce) {
    // SetUp has already switched the boxes on, so the state at the start of a level is restored
    // first.
    for (SceneObject* car : {flagged_a, flagged_b, plain}) car_box_collider(*car).set_enabled(false);
    SceneObject& switcher = engine.create("TrafficColliders", root);
    // Hidden while its list is filled, so the component starts only at show(), with all the cars
    // in place.
    switcher.hide();
    auto& enabler = switcher.add<EnableTrafficColliders>();
    for (SceneObject* car : {flagged_a, flagged_b, plain}) enabler.trafficCars.emplace_back(&car_box_collider(*car));
    switcher.show();
    step_frames(engine, 1, 0.01f);  // its start runs in this frame
    const double started_s = engine.time().game_time;
    auto any_on = [&] {
        return std::any_of(enabler.trafficCars.begin(), enabler.trafficCars.end(),
                           [](const Ref<Collider>& box) { return box->is_enabled(); });
    };
    // Steps only while the next frame still ends before the delay, with a small margin for
    // rounding. With a 1 s delay the last check is at 0.99 s, and the two frames after the loop
    // reach 1.01 s.
    while (engine.time().game_time + 0.01 < started_s + EnableTrafficColliders::kDelay_s - 1e-6) {
        step_frames(engine, 1, 0.01f);
        ASSERT_FALSE(any_on()) << "at " << engine.time().game_time - started_s << " s";
    }
    step_frames(engine, 2, 0.01f);
    for (const Ref<Collider>& box : enabler.trafficCars) EXPECT_TRUE(box->is_enabled());
}

TEST_F(StopZoneTest, ALightQueuesCarsAtRedAndReleasesThemAtGreen) {
    SceneObject& light_object = engine.create("Light", root);
    auto& light = light_object.add<TrafficLight>();
    SceneObject& zone = add_zone(15.0f, 60.0f);
    zone.set_parent(&light_object);
    light.zone = zone;
    light.red_s = 20.0f;
    light.green_s = 15.0f;
    std::vector<SceneObject*> queue;
    for (int i = 0; i < 3; ++i) {
        // The cars start at z = 30, 18 and 6, so the first reaches the zone at z = 60 before the
        // others.
        CarDrive drive = north(15.0f, 30.0f - 12.0f * i, 8.0f);
        drive.obeys_stop_zones = true;
        queue.push_back(&build_traffic_car(engine, *root, "Queued" + std::to_string(i), CarModel::sedan, drive, i));
        switch_on_box(*queue.back());
    }
    run_s(15.0f);
    ASSERT_EQ(light.phase(), TrafficLight::Phase::red);
    EXPECT_TRUE(is_paused(*queue[0]));
    for (int i = 1; i < 3; ++i) {
        // Measured between the cars' origins. They start 12 m apart, so the upper bound of 10.4 m
        // holds only if the followers closed up, and the lower one of 6.4 m keeps them apart.
        const float gap = queue[i - 1]->position().z - queue[i]->position().z;
        EXPECT_GT(gap, 4.4f + 2.0f) << "car " << i << " stands behind the one ahead, not in it";
        EXPECT_LT(gap, 4.4f + 6.0f) << "car " << i << " has closed up to the queue";
    }
    // 29 s after the light was made, inside the green that follows 20 s of red and lasts until 35
    // s. The zone's far face is at z = 61.5, so passing 62 means a car's origin is beyond it.
    run_s(14.0f);
    ASSERT_TRUE(light.is_green());
    for (SceneObject* car : queue) EXPECT_GT(car->position().z, 62.0f) << car->name() << " drove on at green";
}

}  // namespace
