// Flagging traffic cars down: which car the stop-car button acts on, what the bus leaving does, and
// the police stop's whole order from coming up to the car to the driver boarding the bus.
#include "tests/missions/traffic_fixture.h"

#include "game/bus_freeze.h"
#include "game/guide_target.h"
#include "missions/start_line.h"
#include "platform/components.h"
#include "platform/settings_store.h"

namespace {

class TrafficStopTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        next_mission = &engine.create("NextMission", root);
        next_mission->hide();
        parts = build_police_stop(engine, *root, CarModel::sedan, north(3.0f, 20.0f), next_mission);
        second = &build_flaggable_car(engine, *root, "SecondCar", CarModel::van, north(-3.0f, 60.0f), 2);
        // One shared button, bound to the first stop: every stop shows and hides it.
        second->get<TrafficStop>()->stopcarButton = parts.stop->stopcarButton;
        second->get<TrafficStop>()->stopcarbuttonimage = parts.stop->stopcarbuttonimage;
        bus = &add_bus("Bus");
        run_s(0.1f);
    }
    SceneObject& first() { return *parts.car; }
    SceneObject& button() { return *parts.root->child(police_stop::kStopCarButton); }
    UiImage& button_image() { return *parts.stop->stopcarbuttonimage.get(); }
    SceneObject& ticket() { return *parts.challan->challandialouge.get(); }
    SceneObject& driver() { return parts.driver->object(); }
    // Flags the first car down and pulls into its box: the ticket is open.
    void flag_down_and_pull_over() {
        bring_bus_behind(*bus, first());
        run_s(0.1f);
        ASSERT_TRUE(engine.press_button(button()));
        bus->set_position(first().transform_point(police_stop::kPullOver));
        run_s(0.1f);
    }

    PoliceStopParts parts;
    SceneObject* next_mission = nullptr;
    SceneObject* second = nullptr;
    SceneObject* bus = nullptr;
};

TEST_F(TrafficStopTest, ComingUpToACarHaltsItShowsTheButtonAndRecordsIt) {
    // The baseline: the halt checked below has to come from the bus.
    EXPECT_FALSE(is_paused(first()));
    bring_bus_behind(*bus, first());
    run_s(0.1f);
    EXPECT_TRUE(is_paused(first()));
    EXPECT_FALSE(wheels_spin(first()));
    EXPECT_TRUE(button().is_shown());
    EXPECT_EQ(TrafficStop::TrafficCar.get(), &first());
    EXPECT_EQ(count("traffice is stop by car"), 1);
    const Vec3 halted_at = first().position();
    // The comparison after two seconds is exact, so even a slow creep fails.
    run_s(2.0f);
    EXPECT_EQ(first().position(), halted_at) << "a paused mover leaves its car where it stands";
}

TEST_F(TrafficStopTest, TheButtonActsOnTheSecondCarTheBusCameUpTo) {
    bring_bus_behind(*bus, first());
    run_s(0.1f);
    // Leaving and coming up get separate frames, so the result does not hang on the order in which
    // one frame would handle the two events.
    send_away(*bus);
    run_s(0.1f);
    bring_bus_behind(*bus, *second);
    run_s(0.1f);
    EXPECT_EQ(TrafficStop::TrafficCar.get(), second);
    EXPECT_FALSE(is_paused(first())) << "the bus left the first car";
    ASSERT_TRUE(button().is_shown());
    ASSERT_TRUE(engine.press_button(button()));
    // is_shown() also needs the parents shown, so it is the stricter test for visible things. For
    // hidden ones is_shown_self() is used, as it proves that the object's own flag was cleared and
    // not just a parent's.
    EXPECT_TRUE(path_of(*second).is_shown());
    EXPECT_FALSE(path_of(first()).is_shown_self());
    EXPECT_TRUE(is_paused(*second));
    EXPECT_FALSE(is_paused(first()));
    EXPECT_FALSE(button().is_shown_self());
    EXPECT_FALSE(button_image().is_enabled());
    // One press gives one line, although two stops share the button.
    EXPECT_EQ(count("Working"), 1);
}

// One bus has flagged the first car down; a second bus comes up to and leaves the other car.
TEST_F(TrafficStopTest, LeavingACarWhosePathIsHiddenTouchesOnlyThatCar) {
    // A second bus is needed because the first has to stay at its car: driving it away would end
    // that stop.
    SceneObject& other_bus = add_bus("Other bus");
    bring_bus_behind(*bus, first());
    run_s(0.1f);
    ASSERT_TRUE(engine.press_button(button()));
    ASSERT_TRUE(path_of(first()).is_shown());
    bring_bus_behind(other_bus, *second);
    run_s(0.1f);
    // From here the recorded car is the second one while the path on show belongs to the first, so
    // departure code that mixed up the two would release the wrong car.
    ASSERT_EQ(TrafficStop::TrafficCar.get(), second);
    send_away(other_bus);
    run_s(0.1f);
    EXPECT_FALSE(is_paused(*second));
    EXPECT_TRUE(wheels_spin(*second));
    EXPECT_TRUE(is_paused(first())) << "the flagged car stays stopped";
    EXPECT_TRUE(path_of(first()).is_shown()) << "and its path stays";
    // Leaving an unflagged car does not make the button ready again, unlike leaving the flagged
    // one in the next test.
    EXPECT_FALSE(button_image().is_enabled());
}

TEST_F(TrafficStopTest, LeavingWhileThePathShowsAbandonsTheStop) {
    bring_bus_behind(*bus, first());
    run_s(0.1f);
    ASSERT_TRUE(engine.press_button(button()));
    // The bus goes after the press but before it reaches the pull-over point, so no ticket has
    // opened yet.
    send_away(*bus);
    run_s(0.1f);
    EXPECT_FALSE(path_of(first()).is_shown_self());
    EXPECT_FALSE(is_paused(first()));
    EXPECT_TRUE(button_image().is_enabled()) << "ready for the next car";
    EXPECT_FALSE(button().is_shown_self());
}

TEST_F(TrafficStopTest, TheTicketOpensOnceAtATimeAndWritesTheJoystickKeysOnlyThen) {
    bring_bus_behind(*bus, first());
    run_s(0.1f);
    ASSERT_TRUE(engine.press_button(button()));
    // The point is given in the car's own space. The car is halted, so the world position worked
    // out here still holds for the second arrival below.
    const Vec3 pull_over = first().transform_point(police_stop::kPullOver);
    bus->set_position(pull_over);
    run_s(0.1f);
    ASSERT_TRUE(ticket().is_shown());
    // The 9.0 is the fallback for a missing key, so reading 0 proves the key was written.
    EXPECT_EQ(engine.store().get_float(keys::kJoyStickValX, 9.0f), 0.0f);
    EXPECT_EQ(engine.store().get_float(keys::kJoyStickValY, 9.0f), 0.0f);
    // A marker value: if the second arrival wrote the keys again, this would be back at 0.
    engine.store().set_float(keys::kJoyStickValX, 0.7f);  // the joystick's next write
    // Six metres back takes the bus off the pull-over point but not away from the car, which
    // therefore stays halted.
    bus->set_position(pull_over + Vec3(0.0f, 0.0f, -6.0f));
    run_s(0.1f);
    bus->set_position(pull_over);
    run_s(0.1f);
    EXPECT_EQ(count("joystick false"), 1) << "a second arrival while it is up changes nothing";
    EXPECT_EQ(engine.store().get_float(keys::kJoyStickValX, 9.0f), 0.7f);
    EXPECT_TRUE(is_paused(first())) << "still halted: the bus has not left the car";
}

// A bus still rolling when the ticket opens stops where it is instead of running on into the car
// ahead while the player reads.
TEST_F(TrafficStopTest, TheTicketStopsARollingBus) {
    set_bus_frozen(*bus, false);  // a placed bus stands frozen until it is driven
    bring_bus_behind(*bus, first());
    run_s(0.1f);
    ASSERT_TRUE(engine.press_button(button()));
    bus->set_position(first().transform_point(police_stop::kPullOver) + Vec3(0.0f, 0.3f, 0.0f));
    bus->get_in_children<RigidBody>()->set_velocity(first().forward() * 4.0f);
    run_s(0.1f);
    ASSERT_TRUE(ticket().is_shown());
    const Vec3 held_at = bus->position();
    run_s(2.0f);
    EXPECT_LT(glm::distance(bus->position(), held_at), 0.2f) << "the bus rolled on under the ticket";
}

TEST_F(TrafficStopTest, ClosingTheTicketBringsTheDriverToTheBusAndShowsTheNextMission) {
    ASSERT_NO_FATAL_FAILURE(flag_down_and_pull_over());
    SceneObject* close = engine.find_by_name_quiet(police_stop::kTicketCloseButton);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(engine.press_button(*close));
    EXPECT_FALSE(ticket().is_shown_self());
    EXPECT_FALSE(path_of(first()).is_shown_self());
    EXPECT_TRUE(driver().is_shown_self());
    EXPECT_TRUE(driver().get<Animator>()->enabled);
    EXPECT_FALSE(next_mission->is_shown_self());
    run_s(0.1f);
    EXPECT_FALSE(first().child("CarGoal")->is_shown_self()) << "the guide no longer points at the car";
    EXPECT_LT(glm::distance(driver().position(), first().transform_point({1.2f, 0.0f, 0.3f})), 0.5f)
        << "the driver steps out of the halted car's door";
    run_s(8.0f);
    EXPECT_TRUE(parts.driver->has_boarded());
    EXPECT_FALSE(driver().is_shown_self());
    EXPECT_TRUE(next_mission->is_shown_self());
    send_away(*bus);
    run_s(0.5f);
    EXPECT_FALSE(is_paused(first())) << "the bus leaving lets the car drive on";
    bring_bus_behind(*bus, first());
    run_s(0.5f);
    EXPECT_FALSE(is_paused(first())) << "its stop over, the car drives on with the bus behind it";
    EXPECT_FALSE(button().is_shown_self());
}


// The car stands just ahead of the bus in its box and the next goal lies straight on through it:
// once its driver is aboard, the guide sends the bus out round the car first, until it is past.
TEST_F(TrafficStopTest, OnceTheDriverIsAboardTheGuideSendsTheBusOutRoundTheCar) {
    ASSERT_NO_FATAL_FAILURE(flag_down_and_pull_over());
    SceneObject& way_out = *first().child("PullOutGoal");
    ASSERT_TRUE(engine.press_button(*engine.find_by_name_quiet(police_stop::kTicketCloseButton)));
    run_s(0.1f);
    EXPECT_FALSE(way_out.is_shown()) << "shown while the driver still walks over";
    run_s(8.0f);
    ASSERT_TRUE(parts.driver->has_boarded());
    EXPECT_TRUE(way_out.is_shown());
    EXPECT_EQ(way_out.get<GuideTarget>()->far_hint, police_stop::kPullOutHint);
    bus->set_position(first().transform_point({0.0f, 0.0f, -9.0f}));  // crept up close behind the car
    run_s(0.2f);
    EXPECT_TRUE(way_out.is_shown()) << "gone before the bus was past the car";
    bus->set_position(first().transform_point({-6.0f, 0.0f, 10.0f}));  // alongside, its middle past the nose
    run_s(0.2f);
    EXPECT_FALSE(way_out.is_shown()) << "still sending a bus past the car out round it";
    bring_bus_behind(*bus, first());
    run_s(0.2f);
    EXPECT_FALSE(way_out.is_shown()) << "back for a bus put behind the car again";
}

// A bus put back behind the car after the stop is over (a reset puts it in the lane behind the car)
// is not offered the button again: pressing it would show the path to a finished stop.
TEST_F(TrafficStopTest, ACarAlreadyFlaggedDownOffersNoButtonWhenTheBusComesBack) {
    ASSERT_NO_FATAL_FAILURE(flag_down_and_pull_over());
    ASSERT_TRUE(engine.press_button(*engine.find_by_name_quiet(police_stop::kTicketCloseButton)));
    run_s(8.0f);
    ASSERT_TRUE(parts.driver->has_boarded());
    send_away(*bus);
    run_s(0.5f);
    bring_bus_behind(*bus, first());
    run_s(0.1f);
    EXPECT_FALSE(button().is_shown()) << "the button came back for a car already ticketed";
    EXPECT_FALSE(path_of(first()).is_shown_self());
    EXPECT_FALSE(is_paused(first())) << "its stop over, the car drives on with the bus behind it";
}

TEST_F(TrafficStopTest, ACarBehindAStartLineWaitsUntilTheBusCrossesIt) {
    PathMover& mover = *second->get<PathMover>();
    mover.set_enabled(false);
    SceneObject& line = engine.create("StartLine", root);
    line.set_position({-3.0f, 2.0f, 30.0f});
    auto& volume = line.add<Collider>();
    volume.is_trigger = true;
    volume.size = {16.0f, 4.0f, 3.0f};
    line.add<StartLine>().cars.emplace_back(*second);
    const Vec3 waiting_at = second->position();
    run_s(3.0f);
    EXPECT_EQ(second->position(), waiting_at);
    SceneObject& other_bus = add_bus("Other bus");
    other_bus.set_position({4.0f, 0.0f, 30.0f});  // on the line, beside the car's lane: it does not halt it
    run_s(1.0f);
    EXPECT_TRUE(mover.is_enabled());
    EXPECT_GT(second->position().z, waiting_at.z + 3.0f) << "it drives off";
}

}  // namespace
