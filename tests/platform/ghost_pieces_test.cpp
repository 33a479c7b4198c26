// The engine's pieces a ghost is made of: an object that follows a recorded pose track, visuals
// made see-through, and state the engine keeps across scene loads.
#include <gtest/gtest.h>

#include "platform/components.h"
#include "platform/engine.h"
#include "platform/pose_follower.h"
#include "tests/support/test_support.h"

namespace {

// Checks a pose track and the follower that places its object from it, the tinting of a visual
// tree, and per-type state held by the engine. The follower reads its track when place_at is
// called, so samples must be added before the call that should show them. The other tests call the
// track, make_see_through and lasting directly and compare the results with worked values.
TEST(PoseFollower, StandsWhereTheTrackWasAndLeavesItsObjectBeWithoutOne) {
    Engine engine;
    SceneObject& follower_object = engine.create("Follower");
    follower_object.set_position({7.0f, 0.0f, 7.0f});
    auto& follower = follower_object.add<PoseFollower>();
    follower.place_at(1.0f);
    EXPECT_EQ(follower_object.position(), Vec3(7.0f, 0.0f, 7.0f)) << "an empty track moves nothing";

    follower.track.add({0.0f, {0.0f, 0.0f, 0.0f}, quat_from_euler_deg({0.0f, 0.0f, 0.0f})});
    follower.track.add({2.0f, {0.0f, 0.0f, 20.0f}, quat_from_euler_deg({0.0f, 90.0f, 0.0f})});
    // Time 1 is halfway between the samples at 0 and 2, so z is half of 20 and the yaw half of 90.
    follower.place_at(1.0f);
    expect_near(follower_object.position(), {0.0f, 0.0f, 10.0f}, 1e-4f);
    EXPECT_NEAR(euler_deg_from_quat(follower_object.rotation()).y, 45.0f, 1e-2f);
    // Past the last sample the pose holds at the end instead of running on.
    follower.place_at(30.0f);
    expect_near(follower_object.position(), {0.0f, 0.0f, 20.0f}, 1e-4f);
}

TEST(PoseTrackEnd, TheLastSampleMovesOnInTimeOrderOnly) {
    PoseTrack track;
    EXPECT_FALSE(track.replace_last({1.0f, {}, {}})) << "nothing to replace";
    track.add({1.0f, {1.0f, 0.0f, 0.0f}, {}});
    EXPECT_TRUE(track.replace_last({0.5f, {2.0f, 0.0f, 0.0f}, {}})) << "a lone sample may move to any time";
    track.add({2.0f, {3.0f, 0.0f, 0.0f}, {}});
    // The first sample now sits at 0.5, so this asks for an equal time, and equal counts as not
    // after.
    EXPECT_FALSE(track.replace_last({0.5f, {9.0f, 0.0f, 0.0f}, {}})) << "not after the sample before";
    EXPECT_TRUE(track.replace_last({4.0f, {5.0f, 0.0f, 0.0f}, {}}));
    ASSERT_EQ(track.samples().size(), 2u);
    EXPECT_EQ(track.samples().back().position, Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(track.duration_s(), 4.0f);
}

TEST(SeeThrough, TintsEveryVisualUnderTheRootAndTakesTheirShadows) {
    Engine engine;
    SceneObject& root = engine.create("Root");
    Visual& own = root.add<Visual>();
    own.colour = {1.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& child = engine.create("Child", &root);
    Visual& nested = engine.create("Grandchild", &child).add<Visual>();
    nested.colour = {0.0f, 0.0f, 1.0f, 1.0f};
    Visual& apart = engine.create("Apart").add<Visual>();
    make_see_through(root, {0.0f, 1.0f, 0.0f, 0.4f}, 0.5f);
    // At strength 0.5 red and green meet halfway, but alpha is the tint's own 0.4, not the 0.7 a
    // mix with 1 would give.
    EXPECT_EQ(own.colour, Colour(0.5f, 0.5f, 0.0f, 0.4f));
    EXPECT_EQ(nested.colour, Colour(0.0f, 0.5f, 0.5f, 0.4f));
    for (const Visual* visual : {&own, &nested}) {
        EXPECT_FALSE(visual->casts_shadow);
        EXPECT_GT(visual->emission.g, 0.0f) << "lit from within by the tint";
    }
    EXPECT_EQ(apart.colour.a, 1.0f) << "outside the root";
    EXPECT_TRUE(apart.casts_shadow);
}

struct Tally {
    int count = 0;
};

TEST(EngineLasting, OneForTheEnginesLifeThroughSceneLoadsAndAFreshOneForANewEngine) {
    Engine engine;
    engine.add_scene("A", 90, [](Engine& e) { e.create("In A"); });
    engine.add_scene("B", 91, [](Engine& e) { e.create("In B"); });
    engine.load_scene_now("A");
    Tally& first = engine.lasting<Tally>();
    first.count = 3;
    engine.load_scene_now("B");
    step_frames(engine, 2);
    // The address is compared as well as the count, since a copy made during the load would also
    // hold 3.
    EXPECT_EQ(&engine.lasting<Tally>(), &first);
    EXPECT_EQ(engine.lasting<Tally>().count, 3);
    Engine another;
    EXPECT_EQ(another.lasting<Tally>().count, 0);
}

}  // namespace
