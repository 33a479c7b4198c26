// A player at a shipped level's junction, driving straight along the right-hand lane by hand:
// through the light whatever its phase, or stopping with the bus's middle somewhere from the stop
// line to past the crossing, standing there a few seconds and driving on. Over a spread of start
// delays (each meets the lights and the crossing traffic at another moment) the traffic gives way:
// no car drives into the bus (it keeps its lane and heading), and the bus is through the junction
// within a few seconds of driving on.
#include <cmath>
#include <ostream>
#include <string>

#include "platform/physics.h"
#include "tests/flow/level1_fixture.h"

namespace {
struct JunctionCase {
    int level;           // index; its road runs north from (0, 0) through the junction
    float centre_z;      // the junction's middle
    int bus;
    float stop_at_m;     // where the bus's middle stops, from the junction's middle; large: it never stops
};

void PrintTo(const JunctionCase& c, std::ostream* out) {
    *out << "level " << c.level + 1 << ", bus " << c.bus << ", stop " << c.stop_at_m << " m from the middle";
}

class JunctionGivesWay : public Level1Test, public ::testing::WithParamInterface<JunctionCase> {
protected:
    static constexpr float kLane_x = 3.0f;
    static constexpr float kStand_s = 3.0f;
    static constexpr DriveInput kOn{0.6f, 0.0f, false};
    static constexpr DriveInput kStop{0.0f, 0.0f, false, true};
};

TEST_P(JunctionGivesWay, NoCarHitsTheBusAndItCarriesOnAtOnce) {
    const JunctionCase& c = GetParam();
    constexpr float kThrough_m = 25.0f;     // past the middle: the crossing is behind the whole bus
    constexpr float kCarriesOnWithin_s = 8.0f;
    for (float delay_s = 0.0f; delay_s <= 13.0f; delay_s += 0.5f) {
        SCOPED_TRACE("start delay " + std::to_string(delay_s) + " s");
        start_level(c.level, c.bus);
        confirm_objective();
        run_s(delay_s);
        SceneObject& bus = object("Bus " + std::to_string(c.bus));
        float stood_s = 0.0f, after_stop_s = 0.0f, worst_off_lane_m = 0.0f, worst_heading_deg = 0.0f;
        while (bus.position().z < c.centre_z + kThrough_m && after_stop_s < kCarriesOnWithin_s) {
            const bool stopping = bus.position().z > c.centre_z + c.stop_at_m && stood_s < kStand_s;
            if (stopping) stood_s += kDt_s;
            else if (stood_s > 0.0f || bus.position().z > c.centre_z - 15.0f) after_stop_s += kDt_s;
            engine.services().held_drive = stopping ? kStop : kOn;
            step_frames(engine, 1, kDt_s);
            worst_off_lane_m = std::max(worst_off_lane_m, std::abs(bus.position().x - kLane_x));
            const Vec3 ahead = bus.forward();
            worst_heading_deg = std::max(worst_heading_deg, std::abs(glm::degrees(std::atan2(ahead.x, ahead.z))));
        }
        EXPECT_GE(bus.position().z, c.centre_z + kThrough_m) << "still in the junction " << kCarriesOnWithin_s
                                                             << " s after driving on";
        EXPECT_LT(worst_off_lane_m, 0.3f) << "pushed out of its lane";
        EXPECT_LT(worst_heading_deg, 2.0f) << "turned by a car";
        engine.services().held_drive = {};
        if (HasFailure()) return;
    }
}

constexpr float kNoStop_m = 1000.0f;
const JunctionCase kCases[] = {
    {2, 50.0f, 1, kNoStop_m}, {2, 50.0f, 5, kNoStop_m}, {2, 50.0f, 1, -12.0f}, {2, 50.0f, 5, -8.0f},
    {2, 50.0f, 1, -4.0f},     {2, 50.0f, 5, 0.0f},      {2, 50.0f, 1, 4.0f},   {6, 45.0f, 1, kNoStop_m},
    {6, 45.0f, 5, kNoStop_m}, {6, 45.0f, 5, -8.0f},     {6, 45.0f, 1, 0.0f},   {6, 45.0f, 5, 4.0f},
};
INSTANTIATE_TEST_SUITE_P(ShippedLevels, JunctionGivesWay, ::testing::ValuesIn(kCases));
}  // namespace
