// The blinking police light: its 1.0 s blue-red cycle, the two lamps never lit together, the
// lights frozen while paused, and the bus's siren switch showing and hiding the lamps without
// stopping the blinking.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "effects/lens_flayer_handler_script.h"
#include "game/game_keys.h"
#include "tests/support/test_support.h"
#include "platform/settings_store.h"

namespace {

constexpr float kFineDt = 0.005f;

struct Lamps {
    LensFlare* blue = nullptr;
    LensFlare* red = nullptr;
};

Lamps build_light(Engine& engine) {
    SceneObject& bar = engine.create("Bar");
    auto& blue = engine.create("Blue", &bar).add<LensFlare>();
    auto& red = engine.create("Red", &bar).add<LensFlare>();
    blue.enabled = red.enabled = false;
    auto& handler = bar.add<LensFlayerHandlerScript>();
    handler.car1BL = &blue;
    handler.car1RL = &red;
    return {&blue, &red};
}

// Game-clock times at which `lamp` came on, over `seconds` of fine frames.
struct Trace {
    std::vector<double> blue_on, red_on;
    bool ever_both = false;
};

Trace trace(Engine& engine, const Lamps& lamps, float seconds) {
    Trace result;
    bool blue_was = false, red_was = false;
    for (int i = 0; i < int(seconds / kFineDt); ++i) {
        step_frames(engine, 1, kFineDt);
        const double now = engine.time().game_time;
        if (lamps.blue->enabled && !blue_was) result.blue_on.push_back(now);
        if (lamps.red->enabled && !red_was) result.red_on.push_back(now);
        result.ever_both |= lamps.blue->enabled && lamps.red->enabled;
        blue_was = lamps.blue->enabled;
        red_was = lamps.red->enabled;
    }
    return result;
}

TEST(PoliceLight, EachLampBlinksTwiceInTurnInAOneSecondCycleAndNeverWithTheOther) {
    LogCapture log;
    Engine engine;
    const Lamps lamps = build_light(engine);
    const Trace seen = trace(engine, lamps, 4.05f);
    EXPECT_FALSE(seen.ever_both);
    ASSERT_GE(seen.blue_on.size(), 8u);
    ASSERT_GE(seen.red_on.size(), 8u);
    // Blue comes on at 0 and 0.2 s into each cycle, red at 0.5 and 0.7 s. Each wait may run over
    // by up to one frame, so a cycle of eight waits may run over by up to eight.
    for (size_t cycle = 0; cycle + 1 < seen.blue_on.size() / 2; ++cycle) {
        const double start = seen.blue_on[2 * cycle];
        EXPECT_NEAR(seen.blue_on[2 * cycle + 1] - start, 0.2, 2.5 * kFineDt) << cycle;
        EXPECT_NEAR(seen.red_on[2 * cycle] - start, 0.5, 5.0 * kFineDt) << cycle;
        EXPECT_NEAR(seen.red_on[2 * cycle + 1] - start, 0.7, 7.0 * kFineDt) << cycle;
        EXPECT_NEAR(seen.blue_on[2 * cycle + 2] - start, 1.0, 9.0 * kFineDt) << cycle;
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST(PoliceLight, HoldsStillWhilePausedAndGoesOnWhereItStopped) {
    Engine engine;
    const Lamps lamps = build_light(engine);
    step_seconds(engine, 0.55f, kFineDt);  // the red lamp's first blink
    ASSERT_TRUE(lamps.red->enabled);
    engine.set_time_scale(0.0f);
    for (int i = 0; i < 400; ++i) {
        step_frames(engine, 1, kFineDt);
        ASSERT_TRUE(lamps.red->enabled && !lamps.blue->enabled) << "frame " << i;
    }
    engine.set_time_scale(1.0f);
    step_seconds(engine, 0.1f, kFineDt);
    EXPECT_FALSE(lamps.red->enabled);
}

class BusSirenTest : public ::testing::Test {
protected:
    BusSirenTest() : bus(build_driveable_bus(engine, nullptr, 1)) {
        engine.create("Ground").add<Collider>().size = {200, 1, 200};
        engine.find_by_name("Ground")->set_position({0, -0.5f, 0});
    }
    SceneObject* lamps() const { return bus.child("Bodywork")->child("PoliceLightBar")->child("PoliceLamps"); }
    // Whether either lamp lights up within one cycle.
    bool blinks_within_a_cycle() {
        const Lamps seen{lamps()->child("BlueLamp")->get<LensFlare>(), lamps()->child("RedLamp")->get<LensFlare>()};
        const Trace t = trace(engine, seen, 1.0f);
        return !t.blue_on.empty() && !t.red_on.empty();
    }
    LogCapture log;
    Engine engine;
    SceneObject& bus;
};

TEST_F(BusSirenTest, TheSwitchShowsAndHidesTheLampsWhileTheBarKeepsBlinking) {
    step_frames(engine, 2);
    EXPECT_FALSE(lamps()->is_shown()) << "off when the bus starts";
    auto& controller = *bus.get<VehicleController>();
    controller.SwitchPoliceLight();
    EXPECT_TRUE(lamps()->is_shown());
    EXPECT_TRUE(blinks_within_a_cycle());
    controller.SwitchPoliceLight();
    EXPECT_FALSE(lamps()->is_shown());
    step_seconds(engine, 2.0f);
    controller.SwitchPoliceLight();
    EXPECT_TRUE(blinks_within_a_cycle()) << "switching back on finds the bar still blinking";
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
}

}  // namespace

namespace {

// The first level's parked police car blinks from the moment the level starts.
TEST(PoliceLight, TheFirstLevelsPoliceCarBlinks) {
    LogCapture log;
    Engine engine;
    start_scene(engine, scenes::kLevel1);
    SceneObject* car = engine.find_by_name("PoliceCar");
    ASSERT_NE(car, nullptr);
    SceneObject* lamps = car->child("PoliceLightBar")->child("PoliceLamps");
    ASSERT_TRUE(lamps->is_shown());
    engine.find_by_name("OkButton") && engine.press_button(*engine.find_by_name("OkButton"));
    const Lamps seen{lamps->child("BlueLamp")->get<LensFlare>(), lamps->child("RedLamp")->get<LensFlare>()};
    const Trace t = trace(engine, seen, 1.0f);
    EXPECT_FALSE(t.blue_on.empty());
    EXPECT_FALSE(t.red_on.empty());
}

}  // namespace
