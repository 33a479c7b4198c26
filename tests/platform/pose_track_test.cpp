// A recorded track blends between its samples and holds its ends, so a ghost neither jumps nor
// runs off past the end of the run it shows.
#include <gtest/gtest.h>

#include "platform/pose_track.h"

namespace {

TEST(PoseTrack, BlendsBetweenSamplesAndHoldsItsEnds) {
    PoseTrack track;
    ASSERT_TRUE(track.add({1.0f, {0.0f, 0.0f, 0.0f}, quat_from_euler_deg({0.0f, 0.0f, 0.0f})}));
    ASSERT_TRUE(track.add({2.0f, {10.0f, 0.0f, 4.0f}, quat_from_euler_deg({0.0f, 90.0f, 0.0f})}));
    const struct {
        float time_s;
        Vec3 position;
        float heading_deg;
    } cases[] = {
        {0.0f, {0.0f, 0.0f, 0.0f}, 0.0f},  {1.0f, {0.0f, 0.0f, 0.0f}, 0.0f},   {1.5f, {5.0f, 0.0f, 2.0f}, 45.0f},
        {2.0f, {10.0f, 0.0f, 4.0f}, 90.0f}, {9.0f, {10.0f, 0.0f, 4.0f}, 90.0f},
    };
    for (const auto& c : cases) {
        PoseSample pose = track.at(c.time_s);
        EXPECT_NEAR(distance(pose.position, c.position), 0.0f, 1e-4f) << c.time_s;
        EXPECT_NEAR(euler_deg_from_quat(pose.rotation).y, c.heading_deg, 1e-2f) << c.time_s;
    }
}

TEST(PoseTrack, RefusesSamplesOutOfOrderAndAnEmptyTrackStandsAtTheOrigin) {
    PoseTrack track;
    EXPECT_EQ(track.at(3.0f).position, Vec3(0.0f));
    ASSERT_TRUE(track.add({1.0f, {1.0f, 0.0f, 0.0f}, {}}));
    EXPECT_FALSE(track.add({1.0f, {2.0f, 0.0f, 0.0f}, {}}));
    EXPECT_FALSE(track.add({0.5f, {2.0f, 0.0f, 0.0f}, {}}));
    EXPECT_EQ(track.samples().size(), 1u);
    EXPECT_FLOAT_EQ(track.duration_s(), 1.0f);
}

}  // namespace
