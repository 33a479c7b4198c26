// The speed gauge: readout and needle from the stored "BusSpeed".
#include <gtest/gtest.h>

#include "game/game_keys.h"
#include "platform/components.h"
#include "tests/support/test_support.h"
#include "vehicle/reverse_indicator.h"
#include "vehicle/speed_meter.h"

namespace {

TEST(SpeedMeterTest, ShowsThreeTimesTheStoredMagnitudeTruncatedAndTurnsTheNeedleWithoutClamp) {
    struct Case {
        const char* name;
        bool stored;
        float bus_speed;
        const char* readout;
        float needle_deg;
    };
    const Case cases[] = {
        {"absent", false, 0.0f, "0", 0.0f},
        {"reversing", true, -12.5f, "37", -30.0f},
        {"fast", true, 70.0f, "210", -168.0f},
        {"past the dial", true, 80.0f, "240", -192.0f},
        {"just under 100", true, 33.3f, "99", -79.92f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        SceneObject& gauge = engine.create("gauge");
        auto& meter = gauge.add<SpeedMeter>();
        UiText& text = engine.create("readout", &gauge).add<UiText>();
        SceneObject& needle = engine.create("needle", &gauge);
        meter.busSpeedText = text.object();
        meter.needle = needle;
        if (c.stored) engine.store().set_float(keys::kBusSpeed, c.bus_speed);
        step_frames(engine, 1);
        EXPECT_EQ(text.text, c.readout);
        const Quat expected = quat_from_euler_deg({0.0f, 0.0f, c.needle_deg});
        EXPECT_GT(std::abs(glm::dot(needle.local_rotation(), expected)), 0.99999f);
    }
}

TEST(ReverseIndicatorTest, ShowsROnlyWhileTheBusGoesBackwards) {
    // -0.1 is negative yet shows no sign, so a bus that is almost still does not flicker into
    // reverse. The limit lies somewhere between -12.5 and -0.1.
    const std::pair<float, bool> cases[] = {{-12.5f, true}, {-0.1f, false}, {0.0f, false}, {20.0f, false}};
    for (auto [bus_speed, shown] : cases) {
        Engine engine;
        SceneObject& sign = engine.create("R");
        engine.create("gauge").add<ReverseIndicator>().Indicator = sign;
        engine.store().set_float(keys::kBusSpeed, bus_speed);
        step_frames(engine, 1);
        EXPECT_EQ(sign.is_shown_self(), shown) << bus_speed;
    }
}

}  // namespace
