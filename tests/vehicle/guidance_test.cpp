// The guidance a first-time player follows in a real level: the hint line for each step, the
// arrow pointing at the goal, and the minimap holding the level's road.
#include "game/guide_target.h"
#include "game/road.h"
#include "missions/parking_position_script.h"
#include "content/police_stop.h"
#include "tests/flow/level1_fixture.h"
#include "vehicle/guide_arrow_script.h"

namespace {
class GuidanceTest : public Level1Test {
protected:
    void SetUp() override {
        Level1Test::SetUp();
        start_level(0);
    }
    std::string hint() { return text_of("HintText"); }
    bool arrow_shown() { return object("GuideArrow").is_shown_self(); }
    // -180..180, turning counter-clockwise on screen when positive.
    float arrow_roll_deg() {
        const float roll = object("GuideArrow").local_euler_deg().z;
        return roll > 180.0f ? roll - 360.0f : roll;
    }
};

TEST_F(GuidanceTest, HintsFollowThePassengerStopStepByStep) {
    EXPECT_EQ(hint(), "") << "nothing behind the objective dialog";
    EXPECT_FALSE(arrow_shown());
    confirm_objective();
    step_frames(engine, 1);
    EXPECT_EQ(hint(), "Drive to the bus stop");
    EXPECT_TRUE(arrow_shown());

    SceneObject& stop = engine.find_first<ParkingPositionScript>()->object();
    object("Bus 1").set_position(stop.position() + Vec3(0.0f, 0.3f, 0.0f));
    object("Bus 1").set_rotation(stop.rotation());
    step_frames(engine, 2);
    EXPECT_EQ(hint(), "Park inside the yellow box and wait for the meter");
    run_s(1.5f);
    EXPECT_EQ(hint(), "Press Open Door (Enter) to let the passengers on");
    EXPECT_FALSE(arrow_shown()) << "the button is the goal now";
    press("OpenDoor");
    run_s(0.3f);
    EXPECT_EQ(hint(), "The passengers are getting on: wait for them") << "not still the parking hint";
    EXPECT_FALSE(arrow_shown()) << "nowhere to drive while they board";
    run_s(7.0f);
    EXPECT_EQ(hint(), "Drive to the terminal") << "the stop is done; the terminal is next";
}

// From the chase view the bus hides the box under and just ahead of it, so near the bay the hint
// says which way the box lies until the bus is in it.
TEST_F(GuidanceTest, NearTheBayTheHintSaysWhichWayTheBoxLies) {
    confirm_objective();
    SceneObject& bus = object("Bus 1");
    const SceneObject& stop = engine.find_first<ParkingPositionScript>()->object();
    const std::pair<float, const char*> cases[] = {
        {-12.0f, "Park: drive on into the yellow box"},
        {12.0f, "Park: back up into the yellow box"},
        {0.0f, "Park inside the yellow box and wait for the meter"},
        {-12.0f, "Park: drive on into the yellow box"},  // and again once it has left the box
    };
    for (const auto& [along_m, expected] : cases) {
        bus.set_position(stop.position() + stop.forward() * along_m + Vec3(0.0f, 0.3f, 0.0f));
        bus.set_rotation(stop.rotation());
        run_s(0.3f);
        EXPECT_EQ(hint(), expected) << along_m << " m along the bay";
    }
}

// Gas held in drive with the bus standing: something the chase view hides (a parked car close in
// front) is in the way, and the hint says what to do. Pulling away from a standstill never says it.
TEST_F(GuidanceTest, HeldUpWithTheGasOnTheHintSaysSteerRoundIt) {
    confirm_objective();
    SceneObject& bus = object("Bus 1");
    engine.services().held_drive.throttle = 1.0f;
    for (int i = 0; i < 20; ++i) {
        run_s(0.1f);
        EXPECT_NE(hint(), GuideArrowScript::kBlockedHint) << "pulling away, " << i;
    }
    SceneObject& wall = engine.create("Wall");
    wall.set_position(bus.position() + bus.forward() * 9.0f + Vec3(0.0f, 1.5f, 0.0f));
    wall.set_rotation(bus.rotation());
    wall.add<Collider>().size = {8.0f, 3.0f, 1.0f};
    run_s(4.0f);
    EXPECT_EQ(hint(), GuideArrowScript::kBlockedHint);
    engine.services().held_drive.throttle = 0.0f;
    run_s(0.2f);
    EXPECT_NE(hint(), GuideArrowScript::kBlockedHint) << "let go of the gas";
}

// Crossing a points finish line short of the target leaves the level running: past the line the
// hint says why nothing happened and what to do.
TEST_F(Level1Test, PastAPointsFinishShortOfTheTargetTheHintSaysGoBackForCoins) {
    start_level(5);  // a course of coins and hazards with no gates before the finish
    confirm_objective();
    run_s(0.2f);
    const SceneObject& finish = object("FinishLine");
    SceneObject& bus = object("Bus 1");
    for (const auto& [along_m, expected] : {std::pair{-25.0f, "Cross the line with enough points"},
                                            std::pair{12.0f, "Not enough points: go back for coins"}}) {
        bus.set_position(finish.position() + finish.forward() * along_m + Vec3(0.0f, 0.3f, 0.0f));
        bus.set_rotation(finish.rotation());
        run_s(0.3f);
        EXPECT_EQ(text_of("HintText"), expected) << along_m << " m along";
    }
}

// Far from the goal and well off the road, the hint sends the player back to it; near the goal
// (a bay or forecourt may lie beside the road) the goal's own hint stays.
TEST_F(GuidanceTest, OffTheRoadTheHintSaysGetBackOnIt) {
    confirm_objective();
    SceneObject& bus = object("Bus 1");
    const SceneObject& stop = engine.find_first<ParkingPositionScript>()->object();
    const Road& road = engine.find_first<LevelRoad>()->road;
    const float along_m = road.along_nearest(stop.position()) - 60.0f;
    const Vec3 on_road = road.point_at(along_m), across = road.right_at(along_m);
    for (const auto& [aside_m, expected] : {std::pair{0.0f, "Drive to the bus stop"}, std::pair{30.0f, "Get back on the road"}}) {
        bus.set_position(on_road + across * aside_m + Vec3(0.0f, 0.3f, 0.0f));
        run_s(0.3f);
        EXPECT_EQ(hint(), expected) << aside_m << " m aside";
    }
}

// The arrow turns towards the goal: a goal to the bus's right turns it clockwise on screen.
TEST_F(GuidanceTest, TheArrowPointsFromTheBusTowardsTheGoal) {
    confirm_objective();
    SceneObject& bus = object("Bus 1");
    SceneObject& stop = engine.find_first<ParkingPositionScript>()->object();
    for (const auto& [side, sign] : {std::pair{1.0f, -1.0f}, std::pair{-1.0f, 1.0f}}) {
        bus.set_position(stop.position() - stop.forward() * 60.0f - stop.right() * side * 40.0f + Vec3(0, 0.3f, 0));
        bus.set_rotation(stop.rotation());
        step_frames(engine, 1);
        EXPECT_GT(arrow_roll_deg() * sign, 20.0f) << "goal to the " << (side > 0 ? "right" : "left");
    }
}

// Level 6 winds north, west, north, east and north to its finish line. On the westward leg the
// finish lies far along the road behind the bus's right shoulder, across the grass (and the lake):
// on the road the arrow points along the lane ahead, the way to drive; off the road it points back
// onto the lane a little ahead, as the hint says, not at the finish.
TEST_F(GuidanceTest, FarAlongAWindingRoadTheArrowFollowsTheRoad) {
    start_level(5);
    confirm_objective();
    SceneObject& bus = object("Bus 1");
    const Road& road = engine.find_first<LevelRoad>()->road;
    const float along_m = road.along_of_point(1) + 45.0f;  // heading west
    const struct {
        float aside_m;
        float min_roll_deg, max_roll_deg;
        const char* where;
    } cases[] = {
        {0.0f, -10.0f, 10.0f, "in the lane: along the road"},
        {-30.0f, -85.0f, -55.0f, "off the road: back to the lane, ahead to the right (the finish is behind)"},
    };
    for (const auto& c : cases) {
        bus.set_position(road.lane_point(along_m, Road::kLaneOffset_m + c.aside_m) + Vec3(0.0f, 0.3f, 0.0f));
        bus.set_rotation(glm::angleAxis(glm::radians(road.heading_deg_at(along_m)), Vec3(0.0f, 1.0f, 0.0f)));
        run_s(0.3f);
        EXPECT_GE(arrow_roll_deg(), c.min_roll_deg) << c.where;
        EXPECT_LE(arrow_roll_deg(), c.max_roll_deg) << c.where;
    }
}

TEST_F(GuidanceTest, TheMinimapHoldsTheLevelsRoadAndFollowsTheBus) {
    confirm_objective();
    step_frames(engine, 2);
    const UiMap* map = object("MiniMap").get<UiMap>();
    ASSERT_EQ(map->lines.size(), 1u);
    EXPECT_EQ(map->lines[0], engine.find_first<LevelRoad>()->road.points());
    const Vec3 bus = object("Bus 1").position(), pointer = map->pointer->position();
    EXPECT_NEAR(pointer.x, bus.x, 1e-3f);
    EXPECT_NEAR(pointer.z, bus.z, 1e-3f);
}
}  // namespace

namespace {
// Driven a few metres past the hotel bay, the hint says to back up into it, not to park in a box
// the player no longer sees; stopped short of it, with the box hidden under the bus's nose, to
// drive on; level with it, to park in it; and standing within its lines (a little short of or
// past its middle, the meter filling) to wait, never to drive on or back up.
TEST_F(Level1Test, ShortOfOrPastTheHotelBayTheHintSaysWhichWayToMove) {
    start_level(4);
    confirm_objective();
    SceneObject* bay = nullptr;
    engine.for_each_object([&](SceneObject& o) {
        if (!bay && o.name() == "HotelBay") bay = &o;
    });
    ASSERT_NE(bay, nullptr);
    SceneObject& bus = object("Bus 1");
    bus.set_rotation(bay->rotation());
    for (const auto& [ahead_m, expected] : {std::pair{11.0f, "Park: back up into the yellow box"},
                                            std::pair{-10.0f, "Park: drive on into the yellow box"},
                                            std::pair{-5.0f, "Park inside the yellow box and wait for the meter"},
                                            std::pair{2.3f, "Park inside the yellow box and wait for the meter"},
                                            std::pair{0.0f, "Park inside the yellow box and wait for the meter"}}) {
        bus.set_position(bay->transform_point({0.0f, 0.3f, ahead_m}));
        run_s(0.3f);
        EXPECT_EQ(text_of("HintText"), expected) << ahead_m << " m past the bay";
    }
}

// Level 3, played by the autopilot until the object named `name` shows.
class PoliceStopGuidance : public Level1Test {
protected:
    void autopilot_until_shown(const char* name) {
        start_level(2);
        engine.services().autopilot_on = true;
        confirm_objective();
        for (int frame = 0; frame < 60 * 150 && !is_shown(name); ++frame) step_frames(engine, 1, kDt_s);
    }
};

// Level 3, played by the autopilot: once the ticket is closed and the driver walks to the bus, the
// hint says why the bus waits instead of going blank.
TEST_F(PoliceStopGuidance, TheHintSaysTheDriverIsGettingOn) {
    autopilot_until_shown("CarDriver");
    ASSERT_TRUE(is_shown("CarDriver")) << "the autopilot closes the ticket";
    step_frames(engine, 12, kDt_s);
    EXPECT_EQ(text_of("HintText"), "The driver is getting on the bus: wait for them");
}

// Level 3 on the autopilot until the car has been flagged down; then, by hand, near the pull-over
// box but short of it or past it (in the other lane, beside the flagged car), the hint says which
// way: past it, not "Catch up with the car ahead" again.
TEST_F(PoliceStopGuidance, NearThePullOverBoxTheHintSaysWhichWayItLies) {
    autopilot_until_shown("ChallanPosition");
    ASSERT_TRUE(is_shown("ChallanPosition")) << "the autopilot flags the car down";
    engine.services().autopilot_on = false;
    const SceneObject& spot = object("ChallanPosition");
    SceneObject& bus = object("Bus 1");
    const std::pair<float, const char*> cases[] = {
        {-16.0f, "Pull over: drive on into the yellow box"},
        {16.0f, "Pull over: back up into the yellow box"},
    };
    for (const auto& [along_m, expected] : cases) {
        bus.set_position(spot.position() + spot.forward() * along_m - spot.right() * 4.0f + Vec3(0.0f, 0.3f, 0.0f));
        bus.set_rotation(spot.rotation());
        step_frames(engine, 12, kDt_s);
        EXPECT_EQ(text_of("HintText"), expected) << along_m << " m along the box";
    }
}
}  // namespace

namespace {
// Level 3 before the car is flagged, or after the bus has left it: the hint says to catch up only
// while the car is ahead; beside it or past it, to pull in behind it.
TEST_F(PoliceStopGuidance, TheCarsHintSaysCatchUpOnlyWhileTheCarIsAhead) {
    start_level(2);
    confirm_objective();
    const SceneObject& car = object("FlaggedCar");
    SceneObject& bus = object("Bus 1");
    const std::pair<float, const char*> cases[] = {
        {-25.0f, "Catch up with the car ahead"},
        {14.0f, "Pull in behind the car"},
        {25.0f, "Pull in behind the car"},
    };
    for (const auto& [along_m, expected] : cases) {
        bus.set_rotation(car.rotation());
        bus.set_position(car.position() + car.forward() * along_m + Vec3(0.0f, 0.3f, 0.0f));
        step_frames(engine, 6, kDt_s);
        EXPECT_EQ(text_of("HintText"), expected) << along_m << " m along from the car";
    }
}

// The ticket the bus's driver hands out takes nothing from the player, and says so: no sum of money.
TEST_F(PoliceStopGuidance, TheTicketNamesNoSumOfMoney) {
    autopilot_until_shown("ChallanPosition");
    std::vector<std::string> rows;
    engine.for_each_object([&](SceneObject& o) {
        if (o.name().rfind("Ticket", 0) == 0 && o.get<UiText>()) rows.push_back(o.get<UiText>()->text);
    });
    ASSERT_FALSE(rows.empty());
    for (const std::string& row : rows) {
        if (row.find("No. ") != std::string::npos) continue;  // the ticket's own number
        EXPECT_EQ(row.find_first_of("0123456789"), std::string::npos) << row;
    }
    EXPECT_EQ(text_of("TicketFine"), "Warning only");
}

// Level 3 on the autopilot until the flagged car's driver is aboard: the bus stands in the box
// behind the car, and the arrow points out left, the way round the car, with the hint saying so.
TEST_F(PoliceStopGuidance, OnceTheDriverIsAboardTheArrowPointsOutLeftRoundTheCar) {
    autopilot_until_shown("PullOutGoal");
    ASSERT_TRUE(is_shown("PullOutGoal")) << "the driver boards";
    engine.services().autopilot_on = false;
    SceneObject& bus = object("Bus 1");
    const SceneObject& car = object("FlaggedCar");
    bus.set_position(car.transform_point(police_stop::kPullOver) + Vec3(0.0f, 0.3f, 0.0f));
    bus.set_rotation(car.rotation());
    step_frames(engine, 12, kDt_s);
    EXPECT_EQ(text_of("HintText"), police_stop::kPullOutHint);
    const float roll_deg = object("GuideArrow").local_euler_deg().z;
    EXPECT_GT(roll_deg > 180.0f ? roll_deg - 360.0f : roll_deg, 5.0f) << "the arrow turns left: a positive roll";
}
}  // namespace
