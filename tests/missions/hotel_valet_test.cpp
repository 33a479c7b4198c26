// The hotel bay, the exit from the bus and the valet's hand-over, on the run's own content.
#include "tests/missions/hotel_fixture.h"

#include "platform/vehicle_kit.h"

namespace {

// Takes the bus, its driver and the valet through the hotel run on real level content, checking
// after each placement, button press or wait which objects are shown, which colliders are live and
// how full the meter is. The usual path is start_run, bus into the bay, about one second of
// filling, hotel dialog, exit from the bus, valet dialog and a three-second hand-over. The
// fixture's helpers build on one another, walk_to_valet parking the bus itself and hand_over
// calling walk_to_valet, and they need start_run first because it builds the scene and stores the
// bus number that bus() looks up.
class HotelEveryBusTest : public HotelRunTest, public ::testing::WithParamInterface<int> {};

// Bus 5 too: the template lists all five buses, so none rolls out of the bay.
TEST_P(HotelEveryBusTest, ParkingFreezesTheSelectedBusAndOpensTheWayToTheValet) {
    start_run(GetParam());
    set_bus_at(hotel_bay().object());
    // The two waits straddle the one-second fill: at 0.5 s the meter is running and the bus is
    // still free, at 0.5 + 0.7 = 1.2 s the bay has frozen it.
    run_s(0.5f);
    EXPECT_TRUE(hotel_meter_on());
    EXPECT_FALSE(is_frozen());
    run_s(0.7f);
    EXPECT_TRUE(is_frozen());
    EXPECT_FALSE(game_buttons_shown());
    EXPECT_FALSE(hotel_meter_on());
    EXPECT_TRUE(shown(kExitCarButton));
    EXPECT_TRUE(shown("HotelObjectiveDialog"));
    EXPECT_TRUE(self_shown(hotel_bay().parkingboypath));
    EXPECT_FALSE(self_shown(hotel_bay().hotelparkingpath));
    EXPECT_FALSE(self_shown(hotel_bay().parkingimageobject));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// Range leaves out its end value, so kBusCount + 1 is needed to include the last bus. The lambda
// gives each case a unique name, such as Bus5.
INSTANTIATE_TEST_SUITE_P(Buses, HotelEveryBusTest, ::testing::Range(1, kBusCount + 1),
                         [](const auto& info) { return "Bus" + std::to_string(info.param); });

TEST_F(HotelRunTest, LeavingBeforeTheMeterIsFullStartsItAgainFromEmpty) {
    start_run();
    set_bus_at(hotel_bay().object());
    run_s(0.5f);
    // The meter gains one full bar per second of game time, so half a second of waiting gives
    // about 0.5.
    EXPECT_NEAR(hotel_meter(), 0.5f, 0.05f);
    move_bus_away();
    run_s(0.1f);
    EXPECT_FLOAT_EQ(hotel_meter(), 0.0f);
    EXPECT_FALSE(hotel_meter_on());
    set_bus_at(hotel_bay().object());
    // If the visits added up, 0.5 + 0.6 = 1.1 s would already have parked the bus. The second
    // visit has to reach 0.6 + 0.6 = 1.2 s on its own.
    run_s(0.6f);
    EXPECT_FALSE(is_frozen()) << "two short visits do not add up";
    run_s(0.6f);
    EXPECT_TRUE(is_frozen());
}

// Whatever leaves the parked bay, a walker or a stray box, the paths go back to before parking;
// the bus, the dialog and the exit-car button stay as they are.
TEST_F(HotelRunTest, AnyColliderLeavingAfterParkingRestoresThePathsButTheBusStaysFrozen) {
    start_run();
    park_at_hotel();
    SceneObject& box = engine.create("StrayBox");
    // A kinematic body stays where it is placed, so the box enters and leaves only when the test
    // moves it.
    box.add<RigidBody>().set_kinematic(true);
    box.add<Collider>().size = {1.0f, 1.0f, 1.0f};
    const SceneObject& bay = hotel_bay().object();
    box.set_position(bay.transform_point(bay.get<Collider>()->centre));
    // The overlap has to be registered by some physics steps before the box goes, otherwise there
    // would be no leave to react to.
    run_s(0.2f);
    box.set_position({0.0f, -50.0f, 0.0f});
    run_s(0.2f);
    EXPECT_TRUE(self_shown(hotel_bay().hotelparkingpath));
    EXPECT_TRUE(self_shown(hotel_bay().parkingimageobject));
    EXPECT_FALSE(self_shown(hotel_bay().parkingboypath));
    EXPECT_TRUE(is_frozen());
    EXPECT_TRUE(shown("HotelObjectiveDialog"));
    EXPECT_TRUE(shown(kExitCarButton));
    EXPECT_FLOAT_EQ(hotel_meter(), 0.0f);
}

TEST_F(HotelRunTest, TheHotelDialogLightsTheValetsArrowAndMakesHisZoneLive) {
    start_run();
    park_at_hotel();
    Collider& zone = *valet().object().get<Collider>();
    // Checked before the press, so the zone going live is shown to come from the dialog's button
    // and not from parking.
    EXPECT_FALSE(zone.is_enabled());
    press(kHotelOkButton);
    EXPECT_TRUE(zone.is_enabled());
    EXPECT_TRUE(self_shown(valet().arrow));
    EXPECT_FALSE(shown("HotelObjectiveDialog"));
}

// The driver steps out by the door; the bus stays frozen and the camera follows him on foot.
TEST_F(HotelRunTest, GettingOutPutsTheDriverByTheDoorWithTheJoystick) {
    start_run(2);
    park_at_hotel();
    press(kHotelOkButton);
    press(kExitCarButton);
    run_s(0.2f);
    SceneObject& driver = object("Driver");
    ASSERT_TRUE(driver.is_shown());
    // Measured in the bus's own axes, so the signs of x and z tell side and front wherever the bus
    // is parked.
    const Vec3 local = bus().inverse_transform_point(driver.position());
    EXPECT_LT(local.x, -1.2f) << "on the driver's side, clear of the bus";
    EXPECT_GT(local.z, 0.0f) << "by the front door";
    EXPECT_TRUE(shown("WalkJoystick"));
    EXPECT_FALSE(shown(kExitCarButton));
    EXPECT_TRUE(is_frozen());
    EXPECT_TRUE(bus().get<VehicleController>()->is_driver_out());
    EXPECT_TRUE(self_shown(hotel_bay().parkingboypath)) << "getting out does not touch the bay";
}

// The driver walking through the parked bay's volume is no collider leaving it.
TEST_F(HotelRunTest, TheDriverWalkingThroughTheParkedBayLeavesItAlone) {
    start_run();
    park_at_hotel();
    press(kHotelOkButton);
    press(kExitCarButton);
    const SceneObject& bay = hotel_bay().object();
    // Same movement as the stray box makes: into the volume, time to register, then out. A leave
    // counted for the driver would swap the two paths checked below.
    object("Driver").set_position(bay.transform_point(bay.get<Collider>()->centre));
    run_s(0.2f);
    object("Driver").set_position(bay.transform_point({-3.0f, 0.0f, 9.0f}));
    run_s(0.2f);
    EXPECT_TRUE(self_shown(hotel_bay().parkingboypath));
    EXPECT_FALSE(self_shown(hotel_bay().hotelparkingpath));
}

TEST_F(HotelRunTest, TheDriverReachingTheValetOpensTheValetDialog) {
    start_run();
    walk_to_valet();
    // Exactly one line means that standing in the zone does not report the driver again on later
    // frames.
    EXPECT_EQ(logged("parking boy is here"), 1);
    EXPECT_TRUE(shown("ValetDialog"));
}

// From the press at t: the scene at once, the key at t + 1.2 s, the normal camera at t + 3 s.
TEST_F(HotelRunTest, TheHandOverPassesTheKeyAfterOnePointTwoSecondsAndEndsAfterThree) {
    start_run();
    walk_to_valet();
    ParkingboyScript& script = valet();
    press(kValetOkButton);
    EXPECT_TRUE(self_shown(script.parkingcharacters));
    EXPECT_TRUE(self_shown(script.parkingcamera));
    EXPECT_TRUE(self_shown(script.businessmankey));
    EXPECT_FALSE(self_shown(script.valletboykey));
    // The list holds pointers, so the script's own fields are read, and the message names the
    // object that stayed visible.
    for (const Ref<>* hidden : {&script.parkingboydialouge, &script.fakeparkingboy, &script.myplayer,
                                &script.parkingboypath, &script.arrow, &script.maincamerahandle})
        EXPECT_FALSE(self_shown(*hidden)) << (*hidden)->name();
    EXPECT_FALSE(script.object().get<Collider>()->is_enabled());
    EXPECT_FALSE(hotel_bay().object().get<Collider>()->is_enabled());

    // Each change is bracketed by a check just before and just after it. The key is looked at 1.15
    // s and 1.25 s after the press, around 1.2 s, and the camera at 2.9 s and 3.05 s, around 3 s.
    run_s(1.15f);
    EXPECT_TRUE(self_shown(script.businessmankey));
    run_s(0.1f);
    EXPECT_FALSE(self_shown(script.businessmankey));
    EXPECT_TRUE(self_shown(script.valletboykey));

    run_s(1.65f);  // t + 2.9 s
    EXPECT_TRUE(self_shown(script.parkingcamera));
    EXPECT_FALSE(self_shown(script.parkingboyoriginal));
    run_s(0.15f);
    EXPECT_FALSE(self_shown(script.parkingcamera));
    EXPECT_TRUE(self_shown(script.maincamerahandle));
    EXPECT_FALSE(self_shown(script.parkingcharacters));
    EXPECT_TRUE(self_shown(script.parkingboyoriginal));
    EXPECT_TRUE(self_shown(script.finalparkingpath));
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

// The bus's VALET board says the valet has it: hidden from the start through parking, the walk
// and the hand-over scene, and up from the moment the valet walks off with the keys.
TEST_F(HotelRunTest, TheRoofBoardShowsOnlyOnceTheValetHasTheKeys) {
    start_run();
    auto board_shown = [&] { return bus().child("ValetSign")->is_shown() && bus().child("ValetSignPost")->is_shown(); };
    run_s(0.2f);
    EXPECT_FALSE(board_shown()) << "driving to the hotel";
    walk_to_valet();
    EXPECT_FALSE(board_shown()) << "the driver walking to the valet";
    press(kValetOkButton);
    run_s(2.9f);
    EXPECT_FALSE(board_shown()) << "the keys still changing hands";
    run_s(0.2f);
    EXPECT_TRUE(board_shown()) << "the valet has the keys";
    valet_gets_in();
    EXPECT_TRUE(board_shown()) << "the valet driving";
}

// Once the keys have changed hands, neither the hotel bay nor the valet zone hears anything.
TEST_F(HotelRunTest, AfterTheHandOverTheHotelBayAndTheValetZoneReactToNothing) {
    start_run();
    walk_to_valet();
    press(kValetOkButton);
    run_s(0.2f);  // the switched-off colliders end their pairs without a leave
    EXPECT_FALSE(self_shown(hotel_bay().hotelparkingpath));
    // With the 0.2 s above this makes 3.4 s since the press, so the hand-over has ended before the
    // guest arrives.
    run_s(3.2f);
    SceneObject& guest = engine.create("SecondGuest");
    guest.set_tag(tags::kParkingboy);
    guest.add<RigidBody>().set_kinematic(true);
    guest.add<Collider>().size = {0.8f, 1.6f, 0.8f};
    // The guest stands in the zone that reported the driver. The log count checked below must stay
    // at the driver's single visit.
    guest.set_position(valet().object().position() + Vec3(0.0f, 1.0f, 0.0f));
    valet_gets_in();
    // The bus leaves the bay and then comes back for 1.5 s, longer than a full fill, so the bay
    // gets the chance to react to a leave, an entry and a completed stay.
    move_bus_away();
    run_s(0.5f);
    set_bus_at(hotel_bay().object());
    run_s(1.5f);
    EXPECT_EQ(logged("parking boy is here"), 1);
    EXPECT_FALSE(shown("ValetDialog"));
    EXPECT_FALSE(self_shown(hotel_bay().hotelparkingpath));
    EXPECT_FALSE(self_shown(hotel_bay().parkingimageobject));
    EXPECT_FALSE(hotel_meter_on());
    EXPECT_FALSE(shown("HotelObjectiveDialog"));
}

TEST_F(HotelRunTest, BothMetersStandStillWhileTheGameIsPaused) {
    start_run();
    set_bus_at(hotel_bay().object());
    run_s(0.4f);
    const float before = hotel_meter();
    engine.set_time_scale(0.0f);
    // Frames still run here while game time stands still, so a meter counting frames or real time
    // would move.
    step_frames(engine, 120, kDt_s);
    EXPECT_FLOAT_EQ(hotel_meter(), before);
    engine.set_time_scale(1.0f);
    run_s(1.0f);
    // The hand-over is spelled out because the bus is already parked, while walk_to_valet would
    // place and park it once more.
    press(kHotelOkButton);
    press(kExitCarButton);
    run_s(0.2f);
    object("Driver").set_position(valet().object().position());
    run_s(0.2f);
    press(kValetOkButton);
    run_s(3.2f);
    valet_gets_in();
    set_bus_at(final_bay().object());
    run_s(0.4f);
    const float final_before = final_bay().parkingimage->fill_amount();
    // Shows that the final meter was really filling. With an empty meter the comparison after the
    // pause would hold trivially.
    EXPECT_GT(final_before, 0.2f);
    engine.set_time_scale(0.0f);
    step_frames(engine, 120, kDt_s);
    EXPECT_FLOAT_EQ(final_bay().parkingimage->fill_amount(), final_before);
    EXPECT_EQ(completions(), 0);
}

}  // namespace
