// Both hotel bays take the bus only once it stands within the painted lines: not when some part
// of it touches the bay, and whatever the bus's length.
#include "tests/missions/hotel_fixture.h"

#include <tuple>

namespace {

struct BayPose {
    const char* what;
    int bus;            // 3 is the shortest, 4 the longest
    Vec2 offset_m;      // the bus's middle from the bay's: x across (negative towards the road), y along
    float yaw_deg;      // from the bay's heading
    bool parks;
};

const BayPose kPoses[] = {
    {"StraightInTheMiddle", 4, {0.0f, 0.0f}, 0.0f, true},
    {"BackedInAtASlightAngle", 4, {0.0f, 0.0f}, 8.0f, true},
    {"NoseFirstTheOtherWayRound", 1, {0.0f, 0.0f}, 180.0f, true},
    {"HalfABusWidthTowardsTheRoad", 1, {-1.2f, 0.0f}, 0.0f, true},
    {"ShortBusAtTheBackOfTheBox", 3, {0.0f, -3.5f}, 0.0f, true},
    {"AcrossTheBox", 3, {0.0f, 0.0f}, 80.0f, false},
    {"ItsMiddlePastTheFarLine", 4, {0.0f, 9.0f}, 0.0f, false},
    {"ItsMiddleOverTheSideLine", 1, {-2.6f, 0.0f}, 0.0f, false},
};

void PrintTo(const BayPose& pose, std::ostream* out) { *out << pose.what << " (bus " << pose.bus << ")"; }

class HotelBayFitTest : public HotelRunTest, public ::testing::WithParamInterface<std::tuple<BayPose, bool>> {
protected:
    void set_bus_in(const SceneObject& bay, const BayPose& pose) {
        const Vec3 at = bay.transform_point({pose.offset_m.x, 0.0f, pose.offset_m.y});
        bus().set_position({at.x, bus().position().y, at.z});
        bus().set_rotation(bay.rotation() * quat_from_euler_deg({0.0f, pose.yaw_deg, 0.0f}));
    }
};

TEST_P(HotelBayFitTest, TheBayTakesTheBusOnlyWithinItsLines) {
    const auto& [pose, final_bay_too] = GetParam();
    start_run(pose.bus);
    if (final_bay_too) {
        hand_over();
        valet_gets_in();
    }
    const SceneObject& bay = final_bay_too ? final_bay().object() : hotel_bay().object();
    set_bus_in(bay, pose);
    run_s(1.5f);
    EXPECT_EQ(is_frozen(), pose.parks);
    const Ref<UiImage>& meter = final_bay_too ? final_bay().parkingimage : hotel_bay().parkingimage;
    if (!pose.parks) {
        EXPECT_FLOAT_EQ(meter->fill_amount(), 0.0f) << "the meter shows no time spent parked";
    }
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Poses, HotelBayFitTest, ::testing::Combine(::testing::ValuesIn(kPoses), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) ? "FinalBay" : "HotelBay");
                         });

}  // namespace
