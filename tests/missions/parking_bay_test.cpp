// The stop and terminal bays on a small scene: the fill meter, the snap and freeze, the door,
// the shared arrival counter and the hand-over from the stop to the terminal.
#include "tests/missions/bay_fixture.h"

#include "platform/components.h"

namespace {

// The meter reads in seconds of stay: 0.9 s shows about 0.9 and is not yet parked, and the further
// 0.2 s makes 1.1 s, past the one-second mark.
TEST_F(BayTest, OneSecondInTheBayParksEveryBusAndSwapsTheCameras) {
    drive_bus_into(stop->object());
    run_s(0.9f);
    EXPECT_FALSE(is_parked(stop_bay()));
    EXPECT_TRUE(meter_shown(stop_bay()));
    EXPECT_NEAR(meter(stop_bay()), 0.9f, 0.05f);
    EXPECT_TRUE(meter_drawn(stop_bay())) << "the bar and its label show while it fills";

    run_s(0.2f);
    ASSERT_TRUE(is_parked(stop_bay()));
    EXPECT_FLOAT_EQ(meter(stop_bay()), 0.0f) << "the meter empties once the bus is parked";
    EXPECT_TRUE(meter_shown(stop_bay()));
    // The meter's value is checked straight after parking, but what is drawn is checked one frame
    // later.
    step_frames(engine, 1, kDt_s);
    EXPECT_FALSE(meter_drawn(stop_bay())) << "an empty meter over the parked bus draws nothing";
    EXPECT_FALSE(main_camera->is_shown_self());
    // One bus was driven in, yet all of them must end up frozen on the bay's spot. Height is left
    // out here because the snap does not touch it.
    for (int number = 1; number <= kBusCount; ++number) {
        EXPECT_TRUE(is_frozen(number)) << "bus " << number;
        EXPECT_NEAR(bus(number).position().x, stop->object().position().x, 1e-4f) << "bus " << number;
        EXPECT_NEAR(bus(number).position().z, stop->object().position().z, 1e-4f) << "bus " << number;
    }
    EXPECT_FALSE(stop->object().child(0)->is_shown_self()) << "the bay's lines";
    EXPECT_FALSE(stop->object().child(child_names::kArrow)->is_shown_self());
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(BayTest, LeavingMidFillEmptiesTheMeterAndTheNextVisitStartsFromEmpty) {
    drive_bus_into(stop->object());
    run_s(0.5f);
    EXPECT_NEAR(meter(stop_bay()), 0.5f, 0.05f);

    drive_bus_away();
    run_s(0.1f);
    EXPECT_FLOAT_EQ(meter(stop_bay()), 0.0f);
    EXPECT_FALSE(meter_shown(stop_bay()));

    drive_bus_into(stop->object());
    run_s(0.5f);
    EXPECT_NEAR(meter(stop_bay()), 0.5f, 0.05f);
    EXPECT_FALSE(is_parked(stop_bay())) << "two half-second visits do not add up";
    // Counted from the second entry alone, 0.5 s + 0.6 s = 1.1 s, enough to park without any help
    // from the first visit.
    run_s(0.6f);
    EXPECT_TRUE(is_parked(stop_bay()));
}

TEST_F(BayTest, TheMeterStandsStillWhileTheGameIsPaused) {
    drive_bus_into(stop->object());
    run_s(0.4f);
    const float before = meter(stop_bay());
    engine.set_time_scale(0.0f);
    // Frames go on arriving with the bus in the bay, so a meter that counted frames or unscaled
    // time would move here and could park the bus.
    step_frames(engine, 180, kDt_s);
    EXPECT_FLOAT_EQ(meter(stop_bay()), before);
    EXPECT_FALSE(is_parked(stop_bay()));
    engine.set_time_scale(1.0f);
    // The fill has to resume from its 0.4: with 0.7 s more it reaches 1.1 s and parks, while a
    // meter restarted by the pause would stop near 0.7.
    run_s(0.7f);
    EXPECT_TRUE(is_parked(stop_bay()));
}

// Only the bus's "Player" collider opens the bay.
TEST_F(BayTest, CollidersWithOtherTagsLeaveTheMeterAlone) {
    for (const char* tag : {tags::kSitcar, tags::kPassengers, "Untagged"}) {
        SceneObject& box = engine.create(std::string("Box ") + tag);
        box.set_tag(tag);
        // Kinematic, so the box hangs where it is placed instead of falling under gravity during
        // the wait.
        box.add<RigidBody>().set_kinematic(true);
        box.add<Collider>().size = {2.0f, 2.0f, 2.0f};
        box.set_position(stop->object().position() + Vec3(0.0f, 1.0f, 0.0f));
        // Longer than the one second a bus needs, so a box that did count would have parked by
        // now.
        run_s(1.5f);
        EXPECT_FALSE(meter_shown(stop_bay())) << tag;
        EXPECT_FLOAT_EQ(meter(stop_bay()), 0.0f) << tag;
        // The box goes before the next tag is tried, so each pass tests one tag alone.
        box.destroy();
        run_s(0.1f);
    }
    EXPECT_FALSE(is_parked(stop_bay()));
}

// Whichever bus is driven, the fifth included, is snapped and frozen with the others.
TEST_F(BayTest, TheParkedBusKeepsItsHeightAndTakesTheBaysRotation) {
    bus(1).hide();
    bus(5).show();
    // Tilted on all three axes, so copying just the bay's heading would not pass the rotation
    // check below.
    bus(5).set_euler_deg({4.0f, 37.0f, -3.0f});
    drive_bus_into(stop->object(), 5, {0.8f, 0.7f, -1.5f});
    // Read after the bus is set down 0.7 off the bay's height and before parking, so a snap that
    // copied the bay's y would show.
    const float own_height_m = bus(5).position().y;
    run_s(1.2f);

    ASSERT_TRUE(is_parked(stop_bay()));
    EXPECT_TRUE(is_frozen(5));
    const Vec3 bay = stop->object().position();
    EXPECT_NEAR(bus(5).position().x, bay.x, 1e-4f);
    EXPECT_FLOAT_EQ(bus(5).position().y, own_height_m);
    EXPECT_NEAR(bus(5).position().z, bay.z, 1e-4f);
    const Quat want = stop->object().rotation(), got = bus(5).rotation();
    // Compared component by component, so the sign must match too, although q and -q are the same
    // rotation.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "quaternion component " << i;
}

TEST_F(BayTest, TheDoorButtonShowsOnlyOnceParkedAndItsPressStartsTheWalk) {
    EXPECT_FALSE(engine.press_button(door_button())) << "hidden before the bus arrives";
    drive_bus_into(stop->object());
    run_s(0.5f);
    EXPECT_FALSE(door_button().is_shown_self());
    run_s(0.6f);
    ASSERT_TRUE(door_button().is_shown_self());
    EXPECT_FALSE(is_walking(stop_bay()));

    // The same press that was refused while the button was hidden must now be accepted; parking by
    // itself has not started the walk.
    ASSERT_TRUE(engine.press_button(door_button()));
    EXPECT_TRUE(is_walking(stop_bay()));
    EXPECT_TRUE(walker(stop_bay()).get<Animator>()->get_bool(anim_flags::kWalk));
    EXPECT_FALSE(door_button().is_shown_self());
}

TEST_F(BayTest, TheFirstArrivalSendsTheBusOnAndHandsOverToTheTerminal) {
    // The counter is static and belongs to no single bay, so it is put at 0 here to make the 1
    // expected below mean one arrival.
    ParkingPositionScript::PassengerCount = 0;
    FinalPositionScript::PassengerCount = 7;  // left over from elsewhere: the terminal resets it
    finish_stop();

    EXPECT_EQ(ParkingPositionScript::PassengerCount, 1);
    EXPECT_FALSE(stop) << "the finished stop bay leaves the scene";
    EXPECT_EQ(engine.find_by_name_quiet("StopBay"), nullptr);
    EXPECT_TRUE(main_camera->is_shown_self());
    for (int number = 1; number <= kBusCount; ++number) EXPECT_FALSE(is_frozen(number)) << "bus " << number;
    EXPECT_TRUE(terminal->object().is_shown_self());
    EXPECT_EQ(FinalPositionScript::PassengerCount, 0);
    EXPECT_FALSE(terminal->Characters->is_shown_self()) << "the terminal's passengers wait for its door";
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// One counter for the class: an arrival at one stop finishes a second stop that was never used.
TEST_F(BayTest, EveryStopBayFinishesAtTheFirstArrivalAtAnyStop) {
    const BaySite second_site{{0.0f, 0.0f, 80.0f}, 0.0f};
    // Held through a Ref, which turns false when the bay is destroyed, so it can still be tested
    // after the bay has gone.
    Ref<ParkingPositionScript> second = &build_stop_bay(engine, *root, wired(second_site), &terminal->object());
    run_s(0.1f);
    ASSERT_TRUE(second);
    finish_stop();
    EXPECT_FALSE(stop);
    EXPECT_FALSE(second);
    // Two bays finished but one passenger arrived, so the shared count stays at 1.
    EXPECT_EQ(ParkingPositionScript::PassengerCount, 1);
}

TEST_F(BayTest, TheTerminalOpensItsDoorByItselfAndItsPassengersWalkOff) {
    // The stop comes first because finishing it is what shows the terminal and resets its count.
    finish_stop();
    drive_bus_into(terminal->object());
    run_until_parked(*terminal);
    EXPECT_FALSE(terminal->Characters->is_shown_self());

    // Timed from the moment of parking: 1.45 s is just short of the door's 1.5 s, and the next 0.1
    // s brings it to 1.55 s.
    run_s(1.45f);
    EXPECT_FALSE(is_walking(*terminal)) << "the door opens 1.5 s after parking";
    run_s(0.1f);
    EXPECT_TRUE(terminal->Characters->is_shown_self());
    EXPECT_TRUE(is_walking(*terminal));

    run_s(6.0f);
    EXPECT_EQ(FinalPositionScript::PassengerCount, 1);
    EXPECT_FALSE(walker(*terminal).is_shown_self()) << "the passenger vanishes at the end volume";
    EXPECT_TRUE(is_frozen(1)) << "the bus stays parked behind the level's end";
    EXPECT_FALSE(main_camera->is_shown_self());
}

}  // namespace

// The bay's outline tells the driver when the bus is in: green while its middle is in the box
// (anywhere along a box a bus and a half long, a little off to either side), yellow again once
// it has left, and yellow for a bus only alongside or just short of the box.
TEST_F(BayTest, TheOutlineTurnsGreenWhileTheBusIsInTheBox) {
    struct Spot {
        const char* where;
        Vec3 offset_m;  // in the bay's frame
        bool green;
    };
    const Spot spots[] = {
        {"in the middle", {0.0f, 0.0f, 0.0f}, true},
        {"near the front of the box", {0.0f, 0.0f, 3.0f}, true},
        {"near the back of the box", {0.0f, 0.0f, -3.0f}, true},
        {"a little towards the kerb", {1.0f, 0.0f, 0.0f}, true},
        {"alongside in the next lane", {-4.5f, 0.0f, 0.0f}, false},
        {"short of the box", {0.0f, 0.0f, -16.0f}, false},
    };
    // Copies the colours of the bay's first child's lines, in order, so a later reading can be
    // compared with an earlier one.
    const auto outline_colours = [&](const SceneObject& bay) {
        std::vector<Colour> colours;
        for (const SceneObject* line : bay.child(0)->children()) colours.push_back(line->get<Visual>()->colour);
        return colours;
    };
    // Taken before any bus arrives, this reading is the reference for the colours to return to.
    const std::vector<Colour> yellow = outline_colours(stop->object());
    bus(1).set_rotation(stop->object().rotation());  // facing along the road, as a bus in a lane does
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.where);
        drive_bus_into(stop->object(), 1, spot.offset_m);
        // Kept well under a second: a full stay would park the bus, and parking hides these lines.
        run_s(0.2f);
        const std::vector<Colour> now = outline_colours(stop->object());
        // Without this count, an empty list would let the loop below pass with nothing checked.
        EXPECT_EQ(now.size(), 4u) << "four painted lines";
        for (const Colour& colour : now) EXPECT_EQ(colour.g > colour.r, spot.green) << "green is more green than red";
        drive_bus_away();
        run_s(0.2f);
        EXPECT_EQ(outline_colours(stop->object()), yellow) << "yellow again once the bus has gone";
    }
}
