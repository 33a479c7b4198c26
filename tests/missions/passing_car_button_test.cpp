// A flaggable car the bus meets on its way (oncoming traffic) drives on past the bus and shows its
// own Stop Car button only while a police stop is under way with its car not yet flagged down;
// whatever the step, the bus coming up to it still makes it the car the button acts on. Then level 7 played on the autopilot:
// the patrol car met while the bus stop is the step never puts its button up, the police stop's
// own button comes up at the stop and stops the stop's car.
#include "tests/missions/traffic_fixture.h"

#include <functional>

#include "content/police_stop_ui.h"
#include "game/road.h"
#include "missions/wheelrotation.h"
#include "platform/autopilot.h"
#include "platform/path_mover.h"
#include "tests/flow/level1_fixture.h"

namespace {

enum class StopState { not_begun, under_way, car_flagged };

struct PassingCase {
    const char* name;
    StopState stop;
    bool button_shows;
};

void PrintTo(const PassingCase& c, std::ostream* out) { *out << c.name; }

class PassingCarButton : public TrafficTest, public ::testing::WithParamInterface<PassingCase> {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        stop = build_police_stop(engine, *root, CarModel::sedan, north(3.0f, 120.0f), nullptr);
        // Coming south down the other lane, as oncoming traffic does.
        CarDrive south;
        south.obeys_stop_zones = false;
        south.path = {{-3.0f, 0.0f, 40.0f}, {-3.0f, 0.0f, -300.0f}};
        south.speed_mps = 6.0f;
        passing = &build_flaggable_car(engine, *root, "PassingCar", CarModel::van, south, 3, FlagFrom::other_lane);
        auto* own = passing->get<TrafficStop>();
        own->stopcarbuttonimage = &build_stop_car_button(engine, *passing, *own, "PassingCar StopCarButton");
        own->stopcarButton = passing->child("PassingCar StopCarButton");
        own->onlyDuringPoliceStop = true;
        bus = &add_bus("Bus");
        run_s(0.1f);
    }
    // The passing car stood beside the bus, wherever the bus is, as when they pass each other.
    void bring_beside_bus(SceneObject& car) {
        car.get<PathMover>()->set_enabled(false);
        const Vec3 beside = car.transform_point({-2.0f * Road::kLaneOffset_m, 0.0f, 0.0f}) - car.position();
        car.set_position(bus->position() - beside);
        run_s(0.1f);
    }
    bool own_button_shown() { return passing->child("PassingCar StopCarButton")->is_shown(); }

    PoliceStopParts stop;
    SceneObject* passing = nullptr;
    SceneObject* bus = nullptr;
};

TEST_P(PassingCarButton, ShowsOnlyWhileAPoliceStopWaitsForItsCar) {
    switch (GetParam().stop) {
    case StopState::not_begun: stop.root->hide(); break;
    case StopState::under_way: break;
    case StopState::car_flagged:
        bring_bus_behind(*bus, *stop.car);
        run_s(0.1f);
        ASSERT_TRUE(engine.press_button(*stop.root->child(police_stop::kStopCarButton)));
        run_s(0.1f);
        ASSERT_TRUE(path_of(*stop.car).is_shown());
        break;
    }
    bring_beside_bus(*passing);
    EXPECT_EQ(TrafficStop::TrafficCar.get(), passing) << "the car the bus came up to, button or not";
    EXPECT_EQ(own_button_shown(), GetParam().button_shows);
    EXPECT_FALSE(passing->get<PathMover>()->waiting) << "it drives on past the bus unless flagged";
    EXPECT_TRUE(passing->get<wheelrotation>()->is_enabled()) << "its wheels keep turning";
    passing->set_position({-3.0f, 0.0f, -300.0f});
    run_s(0.1f);
    EXPECT_FALSE(own_button_shown()) << "past the bus, the button goes";
    EXPECT_FALSE(path_of(*passing).is_shown_self()) << "an unpressed button flags nothing down";
}

const PassingCase kPassingCases[] = {
    {"PoliceStopNotBegun", StopState::not_begun, false},
    {"PoliceStopUnderWay", StopState::under_way, true},
    {"PoliceStopCarAlreadyFlagged", StopState::car_flagged, false},
};
INSTANTIATE_TEST_SUITE_P(Stops, PassingCarButton, ::testing::ValuesIn(kPassingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 7 on the autopilot, frame by frame to the complete dialog.
class LevelSevenButtons : public Level1Test {};

TEST_F(LevelSevenButtons, ThePatrolCarsButtonStaysDownAtTheBusStopStepAndTheStopsOwnActs) {
    TrafficStop::TrafficCar = nullptr;
    start_level(6);
    engine.services().autopilot_on = true;
    bool met_patrol_car = false, patrol_button_shown = false, stop_button_shown = false, complete = false;
    for (float t = 0.0f; t < 200.0f && !complete; t += kDt_s) {
        step_frames(engine, 1, kDt_s);
        const SceneObject* recorded = TrafficStop::TrafficCar.get();
        if (!met_patrol_car && recorded && recorded->name() == "TrafficCar 1") {
            met_patrol_car = true;
            EXPECT_TRUE(is_shown("StopBay")) << "the patrol car is met while the bus stop is the step";
        }
        patrol_button_shown = patrol_button_shown || is_shown("TrafficCar 1 StopCarButton");
        stop_button_shown = stop_button_shown || is_shown(police_stop::kStopCarButton);
        complete = is_shown("GameCompleteDialog");
    }
    EXPECT_TRUE(met_patrol_car);
    EXPECT_FALSE(patrol_button_shown) << "no Stop Car over the road before the police stop";
    EXPECT_TRUE(stop_button_shown);
    ASSERT_NE(TrafficStop::TrafficCar.get(), nullptr);
    EXPECT_EQ(TrafficStop::TrafficCar.get()->name(), "FlaggedCar") << "the last car the bus came up to";
    EXPECT_TRUE(complete) << ::testing::PrintToString(log.errors);
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
}

}  // namespace
