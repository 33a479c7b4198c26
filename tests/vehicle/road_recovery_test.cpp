// A bus that leaves the world's ground, or is off the road when the player presses Reset, comes
// back onto the road's right-hand lane at the nearest point, facing along the road.
#include <cmath>

#include "game/game_keys.h"
#include "game/road.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"
#include "tests/flow/level1_fixture.h"
#include "vehicle/road_recovery.h"

namespace {
class RoadRecoveryTest : public Level1Test {
protected:
    void SetUp() override {
        Level1Test::SetUp();
        start_level(0);
        confirm_objective();
        run_s(1.0f);
    }
    SceneObject& driven() { return object("Bus 1"); }
    const Road& road() { return engine.find_first<LevelRoad>()->road; }
    // How nearly the bus faces the lane a bus length on from its nearest road point (1: exactly).
    float facing_the_lane_ahead() {
        const float along = road().along_nearest(driven().position());
        const Vec3 way = road().lane_point(along + 12.0f) - road().lane_point(along);
        return glm::dot(driven().forward(), glm::normalize(Vec3(way.x, 0.0f, way.z)));
    }
    // How far the bus is from the right-hand lane at its nearest road point.
    float off_lane_m() {
        const Vec3 at = driven().position();
        return glm::length(Vec2(at.x, at.z) - Vec2(road().lane_point(road().along_nearest(at)).x,
                                                     road().lane_point(road().along_nearest(at)).z));
    }
};

TEST_F(RoadRecoveryTest, ABusFallingOffTheWorldLandsBackOnTheRoad) {
    driven().set_position({300.0f, -6.0f, 40.0f});
    step_frames(engine, 1);
    EXPECT_LT(off_lane_m(), 0.01f);
    EXPECT_GT(driven().position().y, 0.0f);
    EXPECT_NEAR(facing_the_lane_ahead(), 1.0f, 1e-3f);
    EXPECT_LT(glm::length(driven().get<RigidBody>()->velocity()), 0.01f);
}

// Wherever the bus is when Reset is pressed, it ends in the lane at the nearest road point, facing
// along the road (toward the lane a bus length on, so in a bend it faces where the road goes), standing, and the line under the guide arrow says so for a moment.
struct Mishap {
    const char* what;
    Vec3 offset_m;      // from the right-hand lane, at 60 m along the road
    Vec3 euler_deg;     // added to the road's heading
    float speed_mps;    // along the bus's own heading when Reset is pressed
    bool by_key;        // R rather than the on-screen button
};
void PrintTo(const Mishap& mishap, std::ostream* out) { *out << mishap.what; }

class RoadReset : public RoadRecoveryTest, public ::testing::WithParamInterface<Mishap> {};

TEST_P(RoadReset, PutsTheBusInTheLaneFacingAlongTheRoadStandingAndSaysSo) {
    const Mishap& mishap = GetParam();
    const float along = 60.0f;
    SceneObject& bus = driven();
    bus.set_position(road().lane_point(along) + mishap.offset_m);
    bus.set_euler_deg(mishap.euler_deg + Vec3(0.0f, road().heading_deg_at(along), 0.0f));
    run_s(1.0f);
    bus.get<RigidBody>()->set_velocity(bus.forward() * mishap.speed_mps);
    if (mishap.by_key) engine.services().press_key(Key::reset);
    else press("ResetButton");
    step_frames(engine, 1);
    EXPECT_LT(off_lane_m(), 0.5f);
    EXPECT_GT(facing_the_lane_ahead(), 0.999f);
    EXPECT_GT(bus.up().y, 0.999f);
    const Vec3 velocity = bus.get<RigidBody>()->velocity();
    EXPECT_LT(glm::length(Vec2(velocity.x, velocity.z)), 0.01f) << "standing (it drops onto its wheels)";
    ASSERT_TRUE(is_shown("ResetMessage"));
    EXPECT_EQ(text_of("ResetMessage"), "Reset: back in the right-hand lane, facing along the road");
    run_s(2.0f);
    EXPECT_LT(off_lane_m(), 0.5f) << "stays put";
    EXPECT_LT(std::abs(bus.get<VehicleController>()->speed_kmh()), 0.5f);
    run_s(1.0f);
    EXPECT_FALSE(is_shown("ResetMessage")) << "the line goes after a moment";
}

INSTANTIATE_TEST_SUITE_P(
    Mishaps, RoadReset,
    ::testing::Values(Mishap{"off the road on the grass", {25.0f, 0.5f, 0.0f}, {0.0f, 40.0f, 0.0f}, 0.0f, false},
                      Mishap{"on its side beside the road", {8.0f, 1.5f, 0.0f}, {0.0f, 0.0f, 90.0f}, 0.0f, true},
                      Mishap{"spun round in the other lane", {-6.0f, 0.2f, 0.0f}, {0.0f, 180.0f, 0.0f}, 0.0f, false},
                      Mishap{"sliding sideways on the road", {-1.0f, 0.2f, 0.0f}, {0.0f, 70.0f, 0.0f}, 8.0f, true}),
    [](const ::testing::TestParamInfo<Mishap>& info) { return std::to_string(info.index); });
}  // namespace

namespace {
// After a reset the chase view is at once behind the bus again, not sweeping across from where
// the bus was.
TEST_F(RoadRecoveryTest, TheChaseViewCutsToBehindTheResetBus) {
    SceneObject& bus = driven();
    bus.set_position(road().lane_point(60.0f) + Vec3(25.0f, 0.5f, 0.0f));
    run_s(2.0f);
    press("ResetButton");
    step_frames(engine, 1);
    const SceneObject& eye = object("Main Camera");
    const Vec3 to_bus = bus.position() - eye.position();
    EXPECT_GT(glm::dot(normalised(Vec3(to_bus.x, 0.0f, to_bus.z)), bus.forward()), 0.99f);
}
}  // namespace

namespace {
// A bus pushed hard into a wall across the road, then Reset: the contact with the wall stays
// behind. In the lane it stands still, upright and facing along the road, and drives off straight
// ahead.
TEST_F(RoadRecoveryTest, AResetFromAgainstAWallLeavesNoKickBehind) {
    SceneObject& bus = driven();
    const float along = 30.0f;
    bus.set_position(road().lane_point(along, -2.0f) + Vec3(0.0f, 0.3f, 0.0f));
    bus.set_euler_deg({0.0f, road().heading_deg_at(along) - 80.0f, 0.0f});  // nose to the road's left edge
    SceneObject& wall = engine.create("Wall");
    wall.set_position(bus.position() + bus.forward() * 7.5f + Vec3(0.0f, 1.7f, 0.0f));
    wall.set_rotation(bus.rotation());
    wall.add<Collider>().size = {12.0f, 4.0f, 1.0f};
    engine.services().held_drive = {1.0f, 0.0f, false};
    run_s(3.0f);
    ASSERT_LT(flat_distance(bus.position(), wall.position()), 6.2f) << "the bus is up against the wall";
    press("ResetButton");
    engine.services().held_drive = {};
    float most_spin = 0.0f, most_speed = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        step_frames(engine, 1, kDt_s);
        const RigidBody& body = *bus.get<RigidBody>();
        most_spin = std::max(most_spin, glm::length(body.angular_velocity()));
        most_speed = std::max(most_speed, glm::length(Vec2(body.velocity().x, body.velocity().z)));
    }
    EXPECT_LT(most_spin, 0.2f) << "rad/s: no kick from the wall it left";
    EXPECT_LT(most_speed, 0.3f) << "m/s";
    EXPECT_LT(off_lane_m(), 0.5f);
    const Vec3 heading = road().direction_at(road().along_nearest(bus.position()));
    engine.services().held_drive = {0.6f, 0.0f, false};
    run_s(2.0f);
    EXPECT_GT(bus.get<VehicleController>()->forward_speed_mps(), 2.0f) << "drives off, not stuck";
    EXPECT_GT(glm::dot(bus.forward(), heading), 0.99f) << "straight ahead";
}
}  // namespace

namespace {
// Reset beside a car standing in the lane (level 3's car waiting at its police stop): the bus
// lands on the lane clear of it, upright and still, rather than dropped onto it and thrown over.
TEST_F(Level1Test, AResetBesideACarInTheLaneLandsClearOfIt) {
    start_level(2);
    confirm_objective();
    run_s(3.0f);
    SceneObject* car = nullptr;
    engine.for_each_object([&](SceneObject& o) {
        if (!car && o.name() == "FlaggedCar") car = &o;
    });
    ASSERT_NE(car, nullptr);
    const Road& road = engine.find_first<LevelRoad>()->road;
    const float along = road.along_nearest(car->position());
    ASSERT_LT(glm::length(car->position() - road.lane_point(along)), 1.5f) << "the car stands in the lane";
    SceneObject& bus = object("Bus 1");
    bus.set_position(road.lane_point(along) + road.right_at(along) * 12.0f + Vec3(0.0f, 0.3f, 0.0f));
    run_s(0.2f);
    press("ResetButton");
    float most_spin = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        step_frames(engine, 1, kDt_s);
        most_spin = std::max(most_spin, glm::length(bus.get<RigidBody>()->angular_velocity()));
    }
    EXPECT_LT(most_spin, 0.3f) << "rad/s";
    EXPECT_GT(bus.up().y, 0.99f) << "upright";
    EXPECT_GT(flat_distance(bus.position(), car->position()), 7.0f) << "clear of the car";
    EXPECT_LT(glm::length(bus.position() - road.lane_point(road.along_nearest(bus.position()))), 0.6f) << "in the lane";
}
}  // namespace

namespace {
// Reset pressed beside a hazard on level 6's road, or a little short of it: the bus lands with its
// whole length clear of it, so a hammer swinging through its whole period never meets it and a
// mine stays where it was; and set down short of one, it has clear road to see it coming (the
// chase view hides the road just past the bonnet).
struct Beside {
    const char* hazard;  // the hazard's object
    float clear_m;       // the least distance along the road from the bus's middle to it
    float short_of_m;    // the bus is put this far before it along the road
};
void PrintTo(const Beside& beside, std::ostream* out) { *out << beside.hazard << " " << beside.short_of_m << " m short"; }

class ResetBesideAHazard : public Level1Test, public ::testing::WithParamInterface<Beside> {};

TEST_P(ResetBesideAHazard, LandsTheBusClearOfIt) {
    start_level(5);
    confirm_objective();
    run_s(0.5f);
    const SceneObject& hazard = object(GetParam().hazard);
    const Ref<> kept(const_cast<SceneObject*>(&hazard));
    const Road& road = engine.find_first<LevelRoad>()->road;
    const float along = road.along_nearest(hazard.position());
    SceneObject& bus = object("Bus 1");
    const float put_at = along - GetParam().short_of_m;
    bus.set_position(road.lane_point(put_at) + road.right_at(put_at) * 12.0f + Vec3(0.0f, 0.3f, 0.0f));
    run_s(0.2f);
    press("ResetButton");
    step_frames(engine, 1, kDt_s);
    constexpr float kRoomToSeeIt_m = 20.0f;
    const float ahead_m = along - road.along_nearest(bus.position());
    EXPECT_GE(std::abs(ahead_m), GetParam().clear_m + (ahead_m > 0.0f ? kRoomToSeeIt_m : 0.0f))
        << "landed " << ahead_m << " m short of it";
    EXPECT_LT(glm::length(bus.position() - road.lane_point(road.along_nearest(bus.position()))), 0.6f) << "in the lane";
    run_s(15.0f);  // longer than the hammer's period
    EXPECT_FALSE(object(names::kLevelFailed).get<UiText>()->is_enabled());
    EXPECT_TRUE(kept) << "the mine is still there";
}

INSTANTIATE_TEST_SUITE_P(Level6, ResetBesideAHazard,
                         ::testing::Values(Beside{"Hammer", 6.5f + 2.5f, 0.0f}, Beside{"Mine", 6.5f + 1.5f, 0.0f},
                                           Beside{"Hammer", 6.5f + 2.5f, 6.0f}, Beside{"Mine", 6.5f + 1.5f, 6.0f}),
                         [](const auto& info) {
                             return std::string(info.param.hazard) + std::to_string(static_cast<int>(info.param.short_of_m)) + "mShort";
                         });
}  // namespace

namespace {
// Reset pressed off the road on level 4 near its first checkpoint gate. With the gate still to be
// driven through, a bus that ran wide past it lands in the lane short of it, and driving on counts
// the gate; a bus short of the gate, or past a gate it has driven through, lands at the nearest
// road point as anywhere else.
struct NearAGate {
    const char* where;
    float past_gate_m;  // along the road from the gate to the bus; negative: short of it
    bool gate_passed;
    bool lands_short;
};
void PrintTo(const NearAGate& near, std::ostream* out) { *out << near.where; }

class ResetNearAGate : public Level1Test, public ::testing::WithParamInterface<NearAGate> {};

TEST_P(ResetNearAGate, NeverLandsPastAGateStillToBeDrivenThrough) {
    const NearAGate& near = GetParam();
    start_level(3);
    confirm_objective();
    run_s(0.5f);
    const Road& road = engine.find_first<LevelRoad>()->road;
    const float gate_m = road.along_nearest(object("Checkpoint 1").position());
    SceneObject& bus = object("Bus 1");
    if (near.gate_passed) {
        bus.set_position(road.lane_point(gate_m) + Vec3(0.0f, 0.3f, 0.0f));
        run_s(0.5f);
        ASSERT_FALSE(is_shown("Checkpoint 1")) << "driven through";
    }
    const float along = gate_m + near.past_gate_m;
    bus.set_position(road.lane_point(along) - road.right_at(along) * 20.0f + Vec3(0.0f, 0.3f, 0.0f));
    run_s(0.2f);
    press("ResetButton");
    step_frames(engine, 1, kDt_s);
    const float landed_m = road.along_nearest(bus.position());
    EXPECT_LT(glm::length(bus.position() - road.lane_point(landed_m)), 0.6f) << "in the lane";
    if (!near.lands_short) {
        EXPECT_NEAR(landed_m, along, 1.0f);
        return;
    }
    EXPECT_LT(landed_m, gate_m - RoadRecovery::kHalfLength_m) << "the whole bus short of the gate";
    EXPECT_GT(landed_m, gate_m - 2.0f * RoadRecovery::kHalfLength_m) << "not far back";
    ASSERT_TRUE(is_shown("Checkpoint 1"));
    engine.services().held_drive = {0.6f, 0.0f, false};
    run_s(5.0f);
    EXPECT_FALSE(is_shown("Checkpoint 1")) << "driving on goes through the gate";
}

INSTANTIATE_TEST_SUITE_P(Level4, ResetNearAGate,
                         ::testing::Values(NearAGate{"wide beside the gate", 4.0f, false, true},
                                           NearAGate{"on across the grass well past it", 45.0f, false, true},
                                           NearAGate{"short of the gate", -30.0f, false, false},
                                           NearAGate{"past a gate driven through", 30.0f, true, false}),
                         [](const auto& info) { return std::to_string(info.index); });
}  // namespace

namespace {
// Reset where a bend's arc runs out into a straight (level 4, just past its last half-turn), then
// the gas alone: the bus drives on down the straight in its lane. Facing the road's direction at
// the spot itself, a few degrees into the turn, it crossed the other lane and left the road.
TEST_F(Level1Test, AResetAtABendsEndFacesDownTheStraightAfterIt) {
    start_level(3, 5);
    confirm_objective();
    run_s(0.5f);
    object(names::kCheckpoints).hide();  // no gate still to do holds the landing back
    const Road& road = engine.find_first<LevelRoad>()->road;
    const float straight_deg = road.heading_deg_at(road.length_m() - 1.0f);
    float along = road.length_m() - 1.0f;  // the last spot still turned 3 degrees or more from the straight
    while (along > 0.0f && std::abs(road.heading_deg_at(along) - straight_deg) < 3.0f) along -= 0.5f;
    ASSERT_GT(std::abs(road.heading_deg_at(along) - straight_deg), 3.0f);
    ASSERT_LT(std::abs(road.heading_deg_at(along) - straight_deg), 20.0f) << "in the arc's tail";
    SceneObject& bus = object("Bus 5");
    bus.set_position(road.lane_point(along) + Vec3(0.0f, 0.3f, 0.0f));
    bus.set_euler_deg({0.0f, straight_deg + 40.0f, 0.0f});  // slewed across the lane
    run_s(0.2f);
    press("ResetButton");
    run_s(1.0f);
    ASSERT_NEAR(road.along_nearest(bus.position()), along, 1.0f) << "landed at the spot";
    engine.services().held_drive = {0.6f, 0.0f, false};
    for (int second = 1; second <= 8; ++second) {
        run_s(1.0f);
        const Vec3 at = bus.position();
        const Vec3 lane = road.lane_point(road.along_nearest(at));
        EXPECT_LT(glm::length(Vec2(at.x - lane.x, at.z - lane.z)), 1.2f) << "off its lane after " << second << " s: " << glm::length(Vec2(at.x - lane.x, at.z - lane.z));
    }
}
}  // namespace
