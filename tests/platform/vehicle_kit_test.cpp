// The vehicle kit driven through real frames on real physics: the game's buses on a long flat slab.
#include <gtest/gtest.h>

#include <cmath>

#include "content/buses.h"
#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"
#include "tests/support/test_support.h"
#include "vehicle/bus_driver.h"

namespace {

// Frame length in seconds. Loop bounds written as 60 * n therefore stand for n seconds of driving.
constexpr float kDt = 1.0f / 60.0f;

// Heading in degrees, 0 along +z (north) and positive towards +x (right). It wraps at 180, so a
// check such as "before + 20" holds only while the bus has turned less than half way round.
float heading_deg(const SceneObject& object) {
    const Vec3 f = object.forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
}

// Each test gets its own engine and ground from this fixture, plus short helpers to build a bus,
// hold its controls and run it up to a speed. Time moves only when a test steps the engine.
class VehicleKitTest : public ::testing::Test {
protected:
    // Flat ground 400 m wide and 6 km long with its top at y = 0, reaching from z = -100
    // northwards, laid in tiles the size of a level's ground.
    void SetUp() override {
        for (int tile = 0; tile < 15; ++tile) {
            SceneObject& ground = engine.create("Ground");
            // The centre is half a tile beyond the tile's near edge: tile 0 lies at z = 100 and
            // covers -100 to 300, tile 14 lies at 5700 and ends at 5900. Half a metre down, the 1
            // m thick slab has its top at y = 0.
            ground.set_position({0.0f, -0.5f, -100.0f + 400.0f * (tile + 0.5f)});
            ground.add<Collider>().size = {400.0f, 1.0f, 400.0f};
        }
    }

    SceneObject& bus(int number, Vec3 at = Vec3(0.0f)) {
        SceneObject& made = build_driveable_bus(engine, nullptr, number);
        made.set_position(at);
        return made;
    }
    // The component pointer is dereferenced unchecked, so this and driver() may be given only
    // objects built by bus().
    static VehicleController& controller(SceneObject& bus) { return *bus.get<VehicleController>(); }
    static BusDriver& driver(SceneObject& bus) { return *bus.get<BusDriver>(); }
    // Sets the input as held, and it stays so across frames and even across buses until the next
    // call. Throttle runs from 1 for the accelerator to -1 for the brake pedal; positive steer
    // turns right.
    void drive(float throttle, float steer = 0.0f) { engine.services().held_drive = {throttle, steer, false}; }
    // A null target is allowed and gives a camera that follows nothing.
    ChaseCamera& chase_camera(SceneObject* target) {
        SceneObject& rig = engine.create("Main Camera");
        rig.add<Camera>();
        auto& camera = rig.add<ChaseCamera>();
        camera.target = target;
        return camera;
    }
    // Steps with whatever input the caller has already set, and gives up after 3600 frames (60 s)
    // without failing the test. A caller that depends on the speed must check something that would
    // show it was not reached.
    void run_until_kmh(SceneObject& vehicle, float kmh) {
        for (int frame = 0; frame < 60 * 60 && controller(vehicle).speed_kmh() < kmh; ++frame) engine.step(kDt);
    }

    // Declared before the engine, so it is built first and destroyed last and outlives everything
    // the engine does.
    LogCapture log;
    Engine engine;
};

TEST_F(VehicleKitTest, FullThrottleReachesEachBusTopSpeedAndStaysUpright) {
    for (int number = 1; number <= kBusCount; ++number) {
        SCOPED_TRACE("bus " + std::to_string(number));
        SceneObject& vehicle = bus(number);
        step_seconds(engine, 1.0f);
        drive(1.0f);
        // The extremes over the whole run are kept, so a brief tilt counts even if the bus rights
        // itself before the end.
        float fastest_kmh = 0.0f, lowest_up = 1.0f;
        for (int frame = 0; frame < 60 * 75; ++frame) {
            engine.step(kDt);
            fastest_kmh = std::max(fastest_kmh, controller(vehicle).speed_kmh());
            lowest_up = std::min(lowest_up, vehicle.up().y);
        }
        const VehicleTuning& tuning = bus_spec(number).tuning;
        EXPECT_NEAR(fastest_kmh, tuning.top_speed_kmh, 0.1f * tuning.top_speed_kmh);
        // An upward component of 0.98 allows a tilt of about 11 degrees.
        EXPECT_GT(lowest_up, 0.98f);
        EXPECT_LT(std::abs(vehicle.position().x), 0.5f) << "drifted off a straight line";
        // Gears count from 1, so the number of ratios is also the number of the top gear.
        EXPECT_EQ(controller(vehicle).gear(), static_cast<int>(tuning.gear_ratios.size()));
        // The held throttle belongs to the engine and not to this bus, so it must be let go or the
        // next bus would start with it during its settling second.
        drive(0.0f);
        vehicle.destroy();
        // One frame with the destroyed bus gone before the next one is built on the same spot.
        step_frames(engine, 1);
    }
}

// The driver's input drives the very physics step it was chosen for: whatever order the bus's
// behaviours run in, the controller pulls it at the start of its own step. Held full throttle from
// a standstill moves the bus in the first step already, and the speed after each of the first
// steps is the same whether the bus's other physics-step behaviours run before or after.
TEST_F(VehicleKitTest, DriverAndControllerOrderNeverDelaysTheInputByAStep) {
    SceneObject& vehicle = bus(1);
    step_seconds(engine, 1.0f);  // settled on its wheels
    // The gain is measured from this speed rather than from zero, as a settled bus may still move
    // by a trace.
    const float resting = controller(vehicle).forward_speed_mps();
    drive(1.0f);
    // Exactly one physics step, after which the controller must already hold the throttle set just
    // before it.
    engine.step(Time::kPhysicsStep);
    EXPECT_EQ(controller(vehicle).input.throttle, 1.0f);
    step_frames(engine, 1, Time::kPhysicsStep);
    EXPECT_GT(controller(vehicle).forward_speed_mps(), resting + 0.01f) << "the first step's throttle was not used";
}

// Let go at 50 km/h a bus rolls on for 60 to 120 m, slowed by its tyres, the air and its engine;
// with the brake pedal held it stops within two of its own lengths, nose down on its springs.
TEST_F(VehicleKitTest, EachBusLetGoAt50KmhCoastsToAStopAndBrakedStopsWithinTwoLengths) {
    for (int number = 1; number <= kBusCount; ++number) {
        SCOPED_TRACE("bus " + std::to_string(number));
        SceneObject& vehicle = bus(number);
        VehicleController& kit = controller(vehicle);
        drive(1.0f);
        run_until_kmh(vehicle, 50.0f);
        drive(0.0f);
        Vec3 from = vehicle.position();
        // Ends at walking-pace zero or after 60 s; the speed check further down tells which of the
        // two it was.
        for (int frame = 0; frame < 60 * 60 && kit.forward_speed_mps() > 0.05f; ++frame) engine.step(kDt);
        EXPECT_GT(distance(from, vehicle.position()), 60.0f);
        EXPECT_LT(distance(from, vehicle.position()), 120.0f);
        EXPECT_LT(kit.forward_speed_mps(), 0.05f) << "came to rest";

        drive(1.0f);
        run_until_kmh(vehicle, 50.0f);
        drive(-1.0f);
        from = vehicle.position();
        float most_pitch_deg = 0.0f;
        // Stops as soon as the bus is all but still, because the same held pedal would go on to
        // back it up and spoil the distance.
        for (int frame = 0; frame < 60 * 20 && kit.forward_speed_mps() > 0.05f; ++frame) {
            engine.step(kDt);
            // Positive x is nose down, so this keeps the deepest dip and ignores any rocking back.
            most_pitch_deg = std::max(most_pitch_deg, kit.lean_deg().x);
        }
        // size_m.z is the length of the bus.
        EXPECT_LT(distance(from, vehicle.position()), 2.0f * bus_spec(number).size_m.z);
        EXPECT_GT(vehicle.up().y, 0.98f);
        EXPECT_GT(most_pitch_deg, 1.0f) << "a visible dip";
        EXPECT_LE(most_pitch_deg, bus_spec(number).tuning.lean_most_deg);
        drive(0.0f);
        vehicle.destroy();
        step_frames(engine, 1);
    }
}

// Full lock is there at parking speeds; at 50 km/h a held key is a firm bend the tyres hold (the
// sideways pull stays near the bus's cornering figure) with the body rolled to the outside.
TEST_F(VehicleKitTest, EachBusTakesAFullLockAt50KmhAsAFirmBendLeaningOutwards) {
    for (int number = 1; number <= kBusCount; ++number) {
        SCOPED_TRACE("bus " + std::to_string(number));
        const VehicleTuning& tuning = bus_spec(number).tuning;
        SceneObject& vehicle = bus(number);
        VehicleController& kit = controller(vehicle);
        // A light throttle brings the bus to just about 8 km/h, so the limit is read while it is
        // still at parking speed.
        drive(0.3f);
        run_until_kmh(vehicle, 8.0f);
        EXPECT_FLOAT_EQ(kit.steer_limit_deg(), tuning.max_steer_deg) << "parking speed";
        drive(1.0f);
        run_until_kmh(vehicle, 50.0f);
        EXPECT_LT(kit.steer_limit_deg(), 0.4f * tuning.max_steer_deg);
        const float before_deg = heading_deg(vehicle);
        drive(0.2f, 1.0f);
        step_seconds(engine, 2.0f);
        const float speed_mps = kit.forward_speed_mps();
        const float yaw_rate_per_s = vehicle.get<RigidBody>()->angular_velocity().y;  // radians
        // On a bend the sideways acceleration is yaw rate times speed. For example, 0.3 rad/s at
        // 13 m/s gives 3.9 m/s², which divided by 9.81 is about 0.4 g.
        const float pull_g = std::abs(yaw_rate_per_s) * speed_mps / 9.81f;
        EXPECT_GT(pull_g, 0.6f * tuning.cornering_g);
        EXPECT_LT(pull_g, 1.3f * tuning.cornering_g);
        EXPECT_GT(heading_deg(vehicle), before_deg + 20.0f) << "turned right";
        EXPECT_GT(vehicle.up().y, 0.98f);
        SceneObject& bodywork = *vehicle.child("Bodywork");
        const Vec3 roof = bodywork.transform_point({0.0f, bus_spec(number).size_m.y, 0.0f});
        // The same roof point is placed once through the leaning bodywork and once through the
        // upright bus. Their difference along the bus's right side is the lean alone, and below
        // -0.05 means at least 5 cm to the left.
        EXPECT_LT(glm::dot(roof - vehicle.transform_point({0.0f, bus_spec(number).size_m.y, 0.0f}), vehicle.right()), -0.05f)
            << "the roof leans out of the bend, to the left";
        drive(0.0f);
        vehicle.destroy();
        step_frames(engine, 1);
    }
}

TEST_F(VehicleKitTest, EachBusStandingOnFlatGroundStaysPutFor10Seconds) {
    std::vector<SceneObject*> buses;
    // The buses stand 30 m apart across the ground so that they cannot touch while settling.
    for (int number = 1; number <= kBusCount; ++number) buses.push_back(&bus(number, {30.0f * number, 0.0f, 0.0f}));
    step_seconds(engine, 2.0f);  // settling on the springs
    std::vector<Vec3> placed;
    std::vector<float> headings;
    for (SceneObject* vehicle : buses) {
        placed.push_back(vehicle->position());
        headings.push_back(heading_deg(*vehicle));
    }
    step_seconds(engine, 10.0f);
    for (size_t i = 0; i < buses.size(); ++i) {
        SCOPED_TRACE("bus " + std::to_string(i + 1));
        // Sideways creep, height and heading are checked apart, as each has its own tolerance.
        EXPECT_LT(flat_distance(placed[i], buses[i]->position()), 0.01f);
        EXPECT_NEAR(placed[i].y, buses[i]->position().y, 0.005f) << "still bouncing";
        EXPECT_NEAR(headings[i], heading_deg(*buses[i]), 0.05f);
    }
    // The default of -1 makes the test fail if no speed was published, and exact zero rules out a
    // leftover trace of motion.
    EXPECT_EQ(engine.store().get_float(keys::kBusSpeed, -1.0f), 0.0f);
}

// Uses its own engine rather than the fixture, whose flat ground would cut through the hill.
TEST(VehicleKitSlopeTest, StandingBusDoesNotCreepDownASlope) {
    Engine engine;
    SceneObject& hill = engine.create("Hill");
    hill.set_position({0.0f, -0.5f, 0.0f});
    hill.set_euler_deg({-5.0f, 0.0f, 0.0f});  // rising to the north
    hill.add<Collider>().size = {100.0f, 1.0f, 100.0f};
    SceneObject& bus = build_driveable_bus(engine, nullptr, 2);
    // Set down half a metre above the slab with the same tilt, so all wheels meet the slope
    // together.
    bus.set_position({0.0f, 0.5f, 0.0f});
    bus.set_euler_deg({-5.0f, 0.0f, 0.0f});
    step_seconds(engine, 2.0f);
    const Vec3 parked = bus.position();
    step_seconds(engine, 10.0f);
    // Along a 5 degree slope gravity pulls with about 0.85 m/s², which would carry a freely
    // rolling bus some 43 m in these 10 seconds.
    EXPECT_LT(distance(parked, bus.position()), 0.01f);
}

TEST_F(VehicleKitTest, FrozenBusStaysExactlyWhereItIsWhenDrivenOrPushed) {
    SceneObject& vehicle = bus(1);
    step_seconds(engine, 1.0f);
    vehicle.get<RigidBody>()->set_kinematic(true);
    // The frozen state gets one frame before the pose is noted, so any last movement is not
    // counted against it.
    step_frames(engine, 1);
    const Vec3 frozen_at = vehicle.position();
    const Quat frozen_turn = vehicle.rotation();
    drive(1.0f, 1.0f);
    for (int frame = 0; frame < 180; ++frame) {
        // The push is repeated in every frame alongside the held throttle and steering, so neither
        // the kit nor an outside force may move the frozen body.
        vehicle.get<RigidBody>()->add_force({5.0e6f, 0.0f, 5.0e6f});
        engine.step(kDt);
    }
    // Exact equality is intended, since even a tiny drift per frame would add up.
    EXPECT_EQ(vehicle.position(), frozen_at);
    EXPECT_EQ(vehicle.rotation(), frozen_turn);
}

TEST_F(VehicleKitTest, BrakeHeldAtRestBacksUpSlowlyAndTheAcceleratorDrivesOnAgain) {
    SceneObject& vehicle = bus(1);
    step_seconds(engine, 1.0f);
    drive(-1.0f);
    // Long enough to include the short stand at rest before the bus begins to back up.
    step_seconds(engine, 8.0f);
    VehicleController& kit = controller(vehicle);
    EXPECT_EQ(kit.gear(), -1);
    EXPECT_LT(kit.speed_kmh(), -10.0f);
    // Speeds are negative in reverse, so this bounds how fast it backs up, with a tenth to spare
    // over the tuned top.
    EXPECT_GT(kit.speed_kmh(), -1.1f * bus_spec(1).tuning.reverse_top_speed_kmh);
    EXPECT_LT(vehicle.position().z, -10.0f);
    drive(1.0f);
    // The bus is still rolling backwards here, so the accelerator first has to stop it and then
    // drive it forwards.
    step_seconds(engine, 6.0f);
    EXPECT_GT(kit.gear(), 0);
    EXPECT_GT(kit.speed_kmh(), 10.0f);
}

// Braking to a stop with the brake held, the bus stands a moment before it backs up, so a driver
// stopping in a box stays in it; a short press at rest never changes direction, either way.
TEST_F(VehicleKitTest, APedalHeldAgainstTheWayOfTravelStandsAMomentBeforeChangingDirection) {
    SceneObject& vehicle = bus(1);
    VehicleController& kit = controller(vehicle);
    drive(0.3f);
    run_until_kmh(vehicle, 6.0f);
    drive(-1.0f);
    float stood_s = 0.0f;
    // Runs from rolling forwards through the stop to clearly backing up, at most 3 seconds.
    for (int frame = 0; frame < 60 * 3 && kit.forward_speed_mps() > -0.5f; ++frame) {
        engine.step(kDt);
        // Adds up the frames spent almost still; the 0.25 s asked for below is more than 15 of
        // them.
        if (std::abs(kit.forward_speed_mps()) < 0.05f) stood_s += kDt;
    }
    EXPECT_GT(stood_s, 0.25f) << "stood still before backing up";
    EXPECT_EQ(kit.gear(), -1);
    // One row of a running sequence: hold this throttle for so long, then expect this gear.
    struct Tap {
        float throttle;
        float seconds;
        int gear_after;
    };
    // The rows depend on their order, as each starts in the state the last one left. The first
    // lets the bus roll out in reverse; then 0.2 s of accelerator keeps gear -1, while 0.6 s
    // changes it to 1. After a rest, a 0.2 s press of the brake likewise leaves it in 1.
    const Tap taps[] = {{0.0f, 2.0f, -1}, {1.0f, 0.2f, -1}, {0.0f, 0.5f, -1}, {1.0f, 0.6f, 1},
                        {0.0f, 1.0f, 1},  {-1.0f, 0.2f, 1}, {0.0f, 0.5f, 1}};
    for (const Tap& tap : taps) {
        drive(tap.throttle);
        step_seconds(engine, tap.seconds);
        EXPECT_EQ(kit.gear(), tap.gear_after) << tap.throttle << " for " << tap.seconds << " s";
    }
}

TEST_F(VehicleKitTest, OnlyTheBusTheChaseCameraFollowsTakesInputAndPublishesItsSpeed) {
    SceneObject& idle = bus(1, {-20.0f, 0.0f, 0.0f});
    SceneObject& driven = bus(2, {20.0f, 0.0f, 0.0f});
    chase_camera(&driven);
    step_seconds(engine, 1.0f);
    const Vec3 idle_at = idle.position();
    drive(1.0f);
    // The idle bus is also addressed directly, by its pedal and its light switch, and must ignore
    // both because the camera follows the other bus.
    driver(idle).AccelPressed();
    controller(idle).SwitchPoliceLight();
    step_seconds(engine, 4.0f);
    EXPECT_LT(flat_distance(idle_at, idle.position()), 0.01f);
    EXPECT_FALSE(controller(idle).police_light_on);
    EXPECT_GT(driven.position().z, 5.0f);
    // The published figure is a third of the speed in km/h, so a bus doing 30 stores 10.
    EXPECT_NEAR(engine.store().get_float(keys::kBusSpeed, 0.0f) * 3.0f, controller(driven).speed_kmh(), 0.5f);
}

TEST_F(VehicleKitTest, ButtonsDriveAndSteerAndTheLockNarrowsWithSpeed) {
    SceneObject& vehicle = bus(2);  // the School bus: five seconds of full lock stay within a half turn
    VehicleController& kit = controller(vehicle);
    BusDriver& pedals = driver(vehicle);
    step_seconds(engine, 1.0f);
    // Read at rest, to compare with the narrower limit once the bus is moving.
    const float lock_at_rest_deg = kit.steer_limit_deg();
    // A pressed button stays down until its matching release call, so both are held through the
    // following 5 seconds.
    pedals.AccelPressed();
    pedals.RightPressed();
    step_seconds(engine, 5.0f);
    EXPECT_GT(heading_deg(vehicle), 20.0f) << "turned right";
    EXPECT_GT(vehicle.position().x, 2.0f);
    EXPECT_LT(kit.steer_limit_deg(), lock_at_rest_deg);
    pedals.RightReleased();
    step_seconds(engine, 2.0f);
    EXPECT_NEAR(kit.steer_deg(), 0.0f, 0.01f);
    pedals.AccelReleased();
    pedals.BrakePressed();
    // Stops braking at 1 km/h, since a brake held on at rest would start the bus backing up.
    for (int frame = 0; frame < 600 && kit.speed_kmh() > 1.0f; ++frame) engine.step(kDt);
    pedals.BrakeReleased();
    step_seconds(engine, 2.0f);
    EXPECT_NEAR(kit.speed_kmh(), 0.0f, 0.1f) << "held by the standing brake";
}

TEST_F(VehicleKitTest, HandBrakeSlowsARollingBusMuchFasterThanCoasting) {
    // Two buses of the same kind run through the same steps, so the hand brake is the one
    // difference between them.
    SceneObject& coasting = bus(1, {-20.0f, 0.0f, 0.0f});
    SceneObject& braking = bus(1, {20.0f, 0.0f, 0.0f});
    for (SceneObject* vehicle : {&coasting, &braking}) driver(*vehicle).AccelPressed();
    // Waiting on one bus is enough, because both speed up under the same input.
    run_until_kmh(braking, 40.0f);
    for (SceneObject* vehicle : {&coasting, &braking}) driver(*vehicle).AccelReleased();
    driver(braking).HandBrakePressed();
    step_seconds(engine, 2.0f);
    EXPECT_LT(controller(braking).speed_kmh(), controller(coasting).speed_kmh() - 15.0f);
}

TEST_F(VehicleKitTest, ResetStandsAToppledBusUprightKeepingItsHeading) {
    SceneObject& vehicle = bus(1, {0.0f, 2.0f, 0.0f});
    // A quarter turn about the long axis puts the bus on its side, with a heading of 30 degrees
    // that the reset has to preserve.
    vehicle.set_euler_deg({0.0f, 30.0f, 90.0f});
    step_seconds(engine, 3.0f);
    // Must stop the test on failure: a bus still on its wheels would pass the checks after the
    // reset without proving anything.
    ASSERT_LT(vehicle.up().y, 0.5f) << "lies on its side";
    engine.services().press_key(Key::reset);
    step_frames(engine, 1);
    EXPECT_GT(vehicle.up().y, 0.999f);
    EXPECT_NEAR(heading_deg(vehicle), 30.0f, 1.0f);
    // Gives the bus time to settle, which shows that it was set down on its wheels and does not
    // topple again.
    step_seconds(engine, 3.0f);
    EXPECT_GT(vehicle.up().y, 0.99f);
    EXPECT_EQ(controller(vehicle).grounded_wheels(), 4);
}

TEST_F(VehicleKitTest, PoliceLightAndCameraKeysAndOperationsToggleAndCycle) {
    SceneObject& vehicle = bus(1);
    ChaseCamera& camera = chase_camera(&vehicle);
    VehicleController& kit = controller(vehicle);
    // A first frame lets the behaviours start before a key is pressed.
    step_frames(engine, 1);
    engine.services().press_key(Key::police_light);
    // A key press is acted on in the next frame, whereas the direct calls below take effect at
    // once and need no step.
    step_frames(engine, 1);
    EXPECT_TRUE(kit.police_light_on);
    kit.SwitchPoliceLight();
    EXPECT_FALSE(kit.police_light_on);
    EXPECT_EQ(camera.view(), ChaseCamera::View::chase);
    engine.services().press_key(Key::camera);
    step_frames(engine, 1);
    EXPECT_EQ(camera.view(), ChaseCamera::View::cockpit);
    kit.SwitchCamera();
    EXPECT_EQ(camera.view(), ChaseCamera::View::top);
    kit.SwitchCamera();
    // Three switches lead from chase through cockpit and top back to chase.
    EXPECT_EQ(camera.view(), ChaseCamera::View::chase);
}

TEST_F(VehicleKitTest, GearDownHoldsALowerGearForAMomentThenTheAutomaticTakesOver) {
    SceneObject& vehicle = bus(2);
    VehicleController& kit = controller(vehicle);
    drive(1.0f);
    run_until_kmh(vehicle, 70.0f);
    const int cruising_gear = kit.gear();
    // Two downshifts follow, so the bus must be in third gear at least for both to have a forward
    // gear to land in.
    ASSERT_GT(cruising_gear, 2);
    kit.GearDown();
    kit.GearDown();
    step_seconds(engine, 1.0f);
    EXPECT_EQ(kit.gear(), cruising_gear - 2);
    // Full throttle is still held, so once the hold runs out the automatic shifts up again,
    // perhaps beyond the earlier gear.
    step_seconds(engine, 3.0f);
    EXPECT_GE(kit.gear(), cruising_gear);
}

TEST_F(VehicleKitTest, WheelsFollowTheGroundSpinWhenRollingAndOnlyTheFrontOnesSteer) {
    SceneObject& vehicle = bus(1);
    step_seconds(engine, 1.0f);
    SceneObject& front = *vehicle.child("WheelFL");
    SceneObject& rear = *vehicle.child("WheelRL");
    // With the ground at y = 0, a tyre just touching it has its centre one wheel radius up.
    EXPECT_NEAR(front.position().y, bus_spec(1).tuning.wheel_radius_m, 0.01f) << "tyre on the ground";
    drive(0.6f, 1.0f);
    step_seconds(engine, 1.0f);
    const Quat rear_before = rear.local_rotation();
    step_frames(engine, 3);
    EXPECT_NE(rear.local_rotation(), rear_before) << "spinning";
    EXPECT_GT(std::abs(front.local_euler_deg().y - 0.0f), 5.0f);
    const float rear_yaw_deg = rear.local_euler_deg().y;
    // The angle is read between 0 and 360, so a straight wheel may show as just above 0 or just
    // below 360.
    EXPECT_TRUE(rear_yaw_deg < 0.01f || rear_yaw_deg > 359.99f);
}

TEST_F(VehicleKitTest, DriverWhoStepsOutStandsBesideTheDoorAndTheBusTakesNoInput) {
    SceneObject& vehicle = bus(1);
    SceneObject& walker = engine.create("Driver");
    // A hidden walker means the driver is at the wheel; showing or hiding this object is what the
    // controller goes by.
    walker.hide();
    controller(vehicle).rider = walker;
    ChaseCamera& camera = chase_camera(&vehicle);
    step_seconds(engine, 1.0f);
    controller(vehicle).ExitVehicle();
    // Checked without a step in between, so stepping out must place and show the walker at once.
    EXPECT_TRUE(walker.is_shown());
    EXPECT_LT(distance(walker.position(), vehicle.position()), 8.0f);
    const Vec3 parked = vehicle.position();
    drive(1.0f);
    step_seconds(engine, 3.0f);
    EXPECT_LT(flat_distance(parked, vehicle.position()), 0.01f);
    // The camera's target is still the bus, so it has to find the walker through the bus's rider.
    EXPECT_LT(distance(camera.object().position(), walker.position()), 10.0f) << "the camera follows the walker";
    // Hiding the walker hands the controls back, and the throttle held since before then moves the
    // bus.
    walker.hide();
    step_seconds(engine, 3.0f);
    EXPECT_GT(vehicle.position().z, parked.z + 3.0f) << "back at the wheel";
}

// Adds nothing to the fixture; it exists so the camera tests run under a suite name of their own.
class ChaseCameraTest : public VehicleKitTest {};

TEST_F(ChaseCameraTest, EmptySlotLeavesTheCameraAloneAndStartLogsTheStoredBus) {
    // Stored before the first frame, because the camera reads it when it starts.
    engine.store().set_int(keys::kSelectedBus, 3);
    ChaseCamera& camera = chase_camera(nullptr);
    camera.bus_number_key = keys::kSelectedBus;
    camera.object().set_position({1.0f, 2.0f, 3.0f});
    step_frames(engine, 30);
    EXPECT_EQ(camera.object().position(), Vec3(1.0f, 2.0f, 3.0f));
    // Comparing the whole list shows that the number was logged once and not in each of the 30
    // frames.
    EXPECT_EQ(log.debug, std::vector<std::string>{"3"});
}

TEST_F(ChaseCameraTest, StartWithNoStoredBusLogsZeroAndWithNoKeyNothing) {
    chase_camera(nullptr).bus_number_key = keys::kSelectedBus;
    // A second camera without a key; the single "0" below has to come from the first, so this one
    // logged nothing.
    chase_camera(nullptr);
    step_frames(engine, 1);
    EXPECT_EQ(log.debug, std::vector<std::string>{"0"});
}

TEST_F(ChaseCameraTest, FollowsADrivingBusFromBehindAndAboveLookingAtIt) {
    SceneObject& vehicle = bus(1);
    ChaseCamera& camera = chase_camera(&vehicle);
    drive(1.0f, 0.3f);
    step_seconds(engine, 8.0f);
    const SceneObject& rig = camera.object();
    const Vec3 to_bus = vehicle.position() - rig.position();
    // The product is how far ahead of the bus the camera sits, so below -5 means more than 5 m
    // behind it.
    EXPECT_LT(glm::dot(vehicle.forward(), -to_bus), 0.0f - 5.0f) << "behind";
    EXPECT_GT(rig.position().y, vehicle.position().y + 3.0f);
    // 0.95 is the cosine of about 18 degrees, the most the view may point away from the bus.
    EXPECT_GT(glm::dot(rig.forward(), normalised(to_bus)), 0.95f);
    EXPECT_LT(glm::length(to_bus), 30.0f);
}

// The cockpit eye sits ahead of the body's front face, so it sees the road and not the body's
// inside; the top view looks steeply down at the road just ahead of the bus.
TEST_F(ChaseCameraTest, CockpitViewSitsInTheDriverSeatAndTopViewLooksDownAhead) {
    SceneObject& vehicle = bus(1);
    ChaseCamera& camera = chase_camera(&vehicle);
    step_frames(engine, 2);
    camera.SwitchView();
    // The view changes at once, but the camera is moved to its new place in the next frame.
    step_frames(engine, 1);
    EXPECT_LT(distance(camera.object().position(), vehicle.child("DriverSeat")->position()), 1e-3f);
    // Taken into the bus's own coordinates, where half the length along z is the front face, so
    // the bus's place and heading do not matter.
    const Vec3 eye_in_bus = vehicle.inverse_transform_point(camera.object().position());
    EXPECT_GT(eye_in_bus.z, bus_spec(1).size_m.z * 0.5f) << "ahead of the front face";
    camera.SwitchView();
    step_frames(engine, 1);
    // Within about 18 degrees of straight down; the next check makes sure the remaining tilt
    // points ahead and not back.
    EXPECT_LT(camera.object().forward().y, -0.95f);
    EXPECT_GT(glm::dot(camera.object().forward(), vehicle.forward()), 0.0f) << "tilted to look ahead";
    EXPECT_GT(camera.object().position().y, vehicle.position().y + 20.0f);
}

}  // namespace

namespace {
// Through a tight bend the chase view stays close behind the bus's heading: the bus stays in the
// middle of the picture, seen from behind rather than from the side.
TEST_F(ChaseCameraTest, StaysCloseBehindTheBusThroughABend) {
    SceneObject& vehicle = bus(1);
    ChaseCamera& camera = chase_camera(&vehicle);
    VehicleController& kit = controller(vehicle);
    float worst_deg = 0.0f, farthest_m = 0.0f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        const float speed_kmh = kit.speed_kmh();
        // Holds about 30 km/h by easing the throttle with the error: 20 km/h asks for 2 and is cut
        // to 1, 29 gives 0.2, and 32 gives -0.4, held at -0.3 so it brakes only gently. Full right
        // lock begins after 3 seconds.
        drive(std::clamp((30.0f - speed_kmh) * 0.2f, -0.3f, 1.0f), frame > 60 * 3 ? 1.0f : 0.0f);
        engine.step(kDt);
        if (frame < 60 * 5) continue;  // well into the bend
        const Vec3 to_bus = vehicle.position() - camera.object().position();
        // Height is dropped from both directions, as the camera sits well above the bus and would
        // otherwise add to the angle.
        const Vec3 flat_to_bus = normalised(Vec3(to_bus.x, 0.0f, to_bus.z));
        const Vec3 heading = normalised(Vec3(vehicle.forward().x, 0.0f, vehicle.forward().z));
        // Rounding can push the product of two unit vectors slightly past 1, where acos gives NaN,
        // hence the clamp.
        worst_deg = std::max(worst_deg, glm::degrees(std::acos(std::clamp(glm::dot(flat_to_bus, heading), -1.0f, 1.0f))));
        farthest_m = std::max(farthest_m, glm::length(Vec2(to_bus.x, to_bus.z)));
    }
    EXPECT_LT(worst_deg, 8.0f);
    EXPECT_LT(farthest_m, 18.0f);
}
}  // namespace
