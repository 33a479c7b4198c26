// The walk back, the enter-car button and the final bay: freeze, turn and the level's completion.
#include "tests/missions/hotel_fixture.h"

#include <cmath>

namespace {

// 0 is along +z and 90 along +x, in the range -180 to 180; height plays no part. The factor turns
// radians into degrees.
float yaw_deg(const SceneObject& object) {
    const Vec3 ahead = object.forward();
    return std::atan2(ahead.x, ahead.z) * 57.2957795f;
}

// Measures in the direction of growing yaw, across the jump at 180: from 170 to -170 the change is
// -340, which becomes 20. A small turn the other way comes out near 360.
float turned_deg(float from_deg, float to_deg) {
    float change = to_deg - from_deg;
    while (change < 0.0f) change += 360.0f;
    return change;
}

TEST_F(HotelRunTest, TheValetTouchingTheBusOffersTheEnterButtonWhichHandsBackTheWheel) {
    start_run(3);
    hand_over();
    EXPECT_TRUE(shown("WalkJoystick")) << "the valet walks with the same stick";
    EXPECT_FALSE(shown(kEnterCarButton));
    object("Valet").set_position(bus().transform_point({1.6f, 0.0f, 0.0f}));
    run_s(0.2f);
    EXPECT_EQ(logged("here"), 1);
    ASSERT_TRUE(shown(kEnterCarButton));
    press(kEnterCarButton);
    run_s(0.1f);
    EXPECT_TRUE(game_buttons_shown());
    EXPECT_FALSE(shown("WalkJoystick"));
    EXPECT_FALSE(shown("Valet"));
    EXPECT_FALSE(shown(kEnterCarButton));
    EXPECT_FALSE(is_frozen()) << "the bus frozen at the hotel drives again";
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// On the way to the car park the valet has no button to get out, standing or moving; the bus
// drives until it is parked.
TEST_F(HotelRunTest, OnTheWayTheValetHasNoWayOut) {
    start_run();
    hand_over();
    valet_gets_in();
    for (const float speed_mps : {8.0f, 0.0f}) {
        bus().get<RigidBody>()->set_velocity(bus().forward() * speed_mps);
        run_s(1.0f);
        for (const UiButton* button : engine.find_all<UiButton>())
            EXPECT_NE(button->label, "Get Out") << button->object().name();
        EXPECT_FALSE(shown("Valet"));
        EXPECT_FALSE(is_frozen());
        EXPECT_TRUE(game_buttons_shown());
    }
}

// The level ends 6 s after the first parked frame, once, however long the bus stays or if it
// leaves at once.
TEST_F(HotelRunTest, TheFinalBayCompletesTheLevelOnceSixSecondsAfterParking) {
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "leaving after parking" : "staying");
        log.debug.clear();
        start_run();
        hand_over();
        valet_gets_in();
        set_bus_at(final_bay().object());
        int frames_to_park = 0;
        while (!is_frozen() && frames_to_park < 120) {
            step_frames(engine, 1, kDt_s);
            ++frames_to_park;
        }
        ASSERT_TRUE(is_frozen());
        EXPECT_FALSE(game_buttons_shown());
        EXPECT_FALSE(final_bay().object().child(child_names::kParkingPath)->is_shown_self());
        if (leaves) {
            bus().get<RigidBody>()->set_kinematic(false);
            move_bus_away();
        }
        const UiText& banner = *object(names::kLevelEnd).get<UiText>();
        step_frames(engine, 1, kDt_s);
        EXPECT_TRUE(banner.is_enabled()) << "the wait says the level is done";
        run_s(5.9f);
        EXPECT_EQ(completions(), 0);
        run_s(0.2f);
        EXPECT_EQ(completions(), 1);
        EXPECT_TRUE(object("GameCompleteDialog").is_shown_self());
        EXPECT_FALSE(banner.is_enabled()) << "not left behind the dialog";
        run_s(8.0f);
        EXPECT_EQ(completions(), 1);
    }
}

// Once the bus is parked the level is won and the banner says so: the wait for the dialog costs no
// time on the clock, so the stars are those of the moment of parking, and a clock that would run
// out during the wait does not fail the level behind "Level Complete!".
TEST_F(HotelRunTest, TheLevelClockStandsStillFromTheMomentTheBusIsParked) {
    start_run();
    hand_over();
    valet_gets_in();
    run_s(controller().time_left_s() - 3.0f);  // three seconds left, fewer than the wait
    set_bus_at(final_bay().object());
    while (!is_frozen() && controller().time_left_s() > 0.0f) step_frames(engine, 1, kDt_s);
    ASSERT_TRUE(is_frozen());
    const float left_at_parking_s = controller().time_left_s();
    run_s(6.2f);
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(object("GameCompleteDialog").is_shown_self());
    EXPECT_FALSE(object("GameFailDialog").is_shown_self()) << "the clock ran out behind the banner";
    EXPECT_FLOAT_EQ(controller().time_left_s(), left_at_parking_s);
    const std::string parked_at = controller().TimeText.get()->text;
    EXPECT_EQ(text_of("ResultTime").rfind("Time left " + parked_at, 0), 0u) << "the dialog rates the time shown when parked";
}

// Expected speed is half a degree times the frame rate: 60 frames give 30 degrees a second, 30
// frames give 15.
struct TurnCase {
    float fps;
    float deg_per_s;
};

class FinalBayTurnTest : public HotelRunTest, public ::testing::WithParamInterface<TurnCase> {};

// Half a degree a frame, so the turn's speed follows the frame rate.
TEST_P(FinalBayTurnTest, TheParkedBusesSignTurnsHalfADegreeEachFrame) {
    start_run();
    hand_over();
    valet_gets_in();
    set_bus_at(final_bay().object());
    run_s(1.5f);
    ASSERT_TRUE(is_frozen());
    const SceneObject& sign = *final_bay().car1com.get();
    const float before = yaw_deg(sign);
    // Only this measured second runs at the case's frame rate; the parking before it uses the
    // fixture's usual step.
    step_seconds(engine, 1.0f, 1.0f / GetParam().fps);
    // The tolerance is a little over one frame's half degree, so one frame more or less at the
    // edge does not fail it.
    EXPECT_NEAR(turned_deg(before, yaw_deg(sign)), GetParam().deg_per_s, 0.6f);

    move_bus_away();
    run_s(0.2f);
    // Taken 0.2 s after the bus has gone, which gives the bay time to notice before the sign must
    // stand still.
    const float after_leaving = yaw_deg(sign);
    run_s(0.5f);
    EXPECT_NEAR(yaw_deg(sign), after_leaving, 1e-3f) << "leaving stops the turn";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FinalBayTurnTest, ::testing::Values(TurnCase{60.0f, 30.0f}, TurnCase{30.0f, 15.0f}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.fps)) + "fps"; });

class FinalBayEveryBusTest : public HotelRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinalBayEveryBusTest, TheFinalBayFreezesAndTurnsTheSelectedBus) {
    start_run(GetParam());
    hand_over();
    valet_gets_in();
    set_bus_at(final_bay().object());
    run_s(1.2f);
    EXPECT_TRUE(is_frozen());
    // Ordered by bus number, so bus 1 is at index 0. The check that the sign sits under the
    // selected bus guards this order.
    const Ref<>* turned[] = {&final_bay().car1com, &final_bay().car2com, &final_bay().car3com, &final_bay().car4com,
                             &final_bay().car5com};
    const SceneObject& sign = *turned[GetParam() - 1]->get();
    EXPECT_TRUE(bus().is_ancestor_of(sign));
    const float before = yaw_deg(sign);
    run_s(0.5f);
    // At 60 frames a second, half a second would give 15 degrees; asking for more than 10 leaves
    // room.
    EXPECT_GT(turned_deg(before, yaw_deg(sign)), 10.0f);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Buses, FinalBayEveryBusTest, ::testing::Range(1, kBusCount + 1),
                         [](const auto& info) { return "Bus" + std::to_string(info.param); });

// Only the bus's "sitcar" collider starts the meter.
TEST_F(HotelRunTest, OtherCollidersLeaveTheFinalBayAlone) {
    start_run();
    hand_over();
    SceneObject& box = engine.create("Box");
    // The box has the player's tag and touches the bay, so its tag is what must keep the meter
    // still.
    box.set_tag(tags::kPlayer);
    box.add<RigidBody>().set_kinematic(true);
    box.add<Collider>().size = {1.5f, 1.5f, 1.5f};
    const SceneObject& bay = final_bay().object();
    // Placed by the collider's centre rather than the bay's origin, so the box is certain to be
    // inside.
    box.set_position(bay.transform_point(bay.get<Collider>()->centre));
    // Longer than the 1.2 s in which a real bus is parked and frozen, so a meter that reacted
    // would have shown it.
    run_s(2.0f);
    EXPECT_FALSE(final_bay().parkingimage->is_enabled());
    EXPECT_FLOAT_EQ(final_bay().parkingimage->fill_amount(), 0.0f);
    EXPECT_EQ(completions(), 0);
}

}  // namespace
