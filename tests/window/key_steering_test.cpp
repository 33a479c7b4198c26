// Keyboard taps through the window's steering ramp, on a real bus at town speed: a tap of one key
// is undone by a tap of the other, exactly once the wheel is back in the middle and within a
// degree or so when the other key comes at once (held as long again, plus the moment the wheel
// takes to come back through the middle), more of a tap's turn comes while the key is held than after, and once the wheel is centred
// the bus runs straight on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "content/buses.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"
#include "platform/window/input.h"
#include "tests/support/test_support.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr float kTown_mps = 30.0f / 3.6f;

struct Hold {
    float wanted;  // -1 left key, 0 none, 1 right key
    float seconds;
};

struct TapCase {
    std::string name;
    std::vector<Hold> keys;
    float net_turn_deg = 0.5f;  // how far from the old heading the bus may end
};
void PrintTo(const TapCase& tap, std::ostream* out) { *out << tap.name; }

float heading_deg(const SceneObject& object) { return glm::degrees(std::atan2(object.forward().x, object.forward().z)); }

class KeyTaps : public ::testing::TestWithParam<TapCase> {
protected:
    void SetUp() override {
        SceneObject& ground = engine.create("Ground");
        ground.set_position({0.0f, -0.5f, 1000.0f});
        ground.add<Collider>().size = {2000.0f, 1.0f, 2400.0f};
        vehicle = &build_driveable_bus(engine, nullptr, 1);
    }
    // Holds town speed on the throttle as a driver would, steering from the ramped keys.
    void frame(float wanted) {
        key_steer = ramp_key_steer(key_steer, wanted, kDt);
        const float speed = vehicle->get<VehicleController>()->forward_speed_mps();
        engine.services().held_drive = {std::clamp((kTown_mps - speed) * 0.8f, -0.3f, 1.0f), key_steer, false};
        engine.step(kDt);
    }
    void hold(const Hold& keys) {
        for (int i = 0; i < static_cast<int>(std::lround(keys.seconds / kDt)); ++i) frame(keys.wanted);
    }

    Engine engine;
    SceneObject* vehicle = nullptr;
    float key_steer = 0.0f;
};

TEST_P(KeyTaps, AreUndoneByTheOtherKeyAndLeaveTheBusRunningStraight) {
    for (int i = 0; i < 60 * 8; ++i) frame(0.0f);  // up to town speed, straight
    const float start_deg = heading_deg(*vehicle);
    for (const Hold& keys : GetParam().keys) hold(keys);
    hold({0.0f, 1.5f});  // the wheel back in the middle and the bus settled
    ASSERT_EQ(key_steer, 0.0f);
    const float settled_deg = heading_deg(*vehicle);
    EXPECT_NEAR(settled_deg, start_deg, GetParam().net_turn_deg) << "no lasting turn";
    hold({0.0f, 3.0f});
    EXPECT_NEAR(heading_deg(*vehicle), settled_deg, 0.1f) << "runs straight once centred";
}

INSTANTIATE_TEST_SUITE_P(
    Taps, KeyTaps,
    ::testing::Values(TapCase{"RightThenLeftOnceCentred", {{1, 0.2f}, {0, 1.0f}, {-1, 0.2f}}},
                      TapCase{"LeftThenRightOnceCentred", {{-1, 0.15f}, {0, 1.0f}, {1, 0.15f}}},
                      // The 0.2 s tap reaches half the lock; the other key spends 0.5 / 6 s of its
                      // hold bringing the wheel back through the middle.
                      TapCase{"RightThenALeftAtOnceAsLongPlusTheWayBack",
                              {{1, 0.2f}, {-1, 0.2f + 0.5f / kKeySteerBack_per_s}},
                              1.5f},
                      TapCase{"ThreeShortRightsUndoneByThreeShortLefts",
                              {{1, 0.1f}, {0, 0.3f}, {1, 0.1f}, {0, 0.3f}, {1, 0.1f}, {0, 0.5f},
                               {-1, 0.1f}, {0, 0.3f}, {-1, 0.1f}, {0, 0.3f}, {-1, 0.1f}}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return info.param.name; });

// A single tap nudges the bus onto a new heading, and it keeps that heading.
TEST_F(KeyTaps, ASingleTapNudgesTheHeadingAndTheBusKeepsIt) {
    for (int i = 0; i < 60 * 8; ++i) frame(0.0f);
    const float start_deg = heading_deg(*vehicle);
    hold({1.0f, 0.2f});
    hold({0.0f, 1.5f});
    const float nudged_deg = heading_deg(*vehicle);
    EXPECT_GT(nudged_deg - start_deg, 0.5f);
    EXPECT_LT(nudged_deg - start_deg, 8.0f);
    hold({0.0f, 3.0f});
    EXPECT_NEAR(heading_deg(*vehicle), nudged_deg, 0.1f);
}

// Let go of a key, the bus stops turning within a moment: more of a tap's turn happens while the
// key is held than after it, so a driver who lets go near the heading they want ends near it (with
// the wheel settling back as slowly as it builds up, more than half came after).
TEST_F(KeyTaps, MostOfATurnHappensWhileTheKeyIsHeld) {
    for (int i = 0; i < 60 * 8; ++i) frame(0.0f);
    for (const float tap_s : {0.3f, 0.5f}) {
        const float start_deg = heading_deg(*vehicle);
        hold({1.0f, tap_s});
        const float held_deg = heading_deg(*vehicle) - start_deg;
        hold({0.0f, 1.5f});
        const float total_deg = heading_deg(*vehicle) - start_deg;
        EXPECT_GT(held_deg, 0.5f * total_deg) << tap_s << " s tap: " << held_deg << " of " << total_deg << " deg held";
    }
}
}  // namespace
