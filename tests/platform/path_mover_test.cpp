// The waypoint path mover through real frames: speed, turning, starting on enable, pausing and
// resuming, looping, and trigger volumes met by a moved object.
#include <gtest/gtest.h>

#include "platform/path_mover.h"
#include "platform/physics.h"
#include "tests/support/test_support.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;


// Counts the trigger events reaching its object.
class VolumeListener final : public Behaviour {
public:
    static constexpr const char* kKindName = "VolumeListener";
    static void describe(Kind<VolumeListener>& kind) { kind.wants(Callback::trigger); }
    void on_trigger_enter(Collider& other) { entered.push_back(other.object().name()); }
    void on_trigger_leave(Collider& other) { left.push_back(other.object().name()); }
    std::vector<std::string> entered, left;
};
BUSDRIVE_REGISTER_BEHAVIOUR(VolumeListener);

class PathMoverTest : public ::testing::Test {
protected:
    // A walker at the origin with a square path 10 m on a side, 2 m/s.
    PathMover& walker(bool enabled = true) {
        SceneObject& object = engine.create("walker");
        auto& mover = object.add<PathMover>();
        mover.waypoints = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 0, 0}};
        mover.speed_mps = 2.0f;
        mover.set_enabled(enabled);
        return mover;
    }
    LogCapture log;
    Engine engine;
};

TEST_F(PathMoverTest, MovesAtItsSpeedFacingAlongThePathAndTurnsCornersWithoutLosingDistance) {
    PathMover& mover = walker();
    step_seconds(engine, 3.0f, kDt);
    expect_near(mover.object().position(), {0, 0, 6});
    EXPECT_GT(glm::dot(mover.object().forward(), kForward), 0.999f);
    step_seconds(engine, 3.0f, kDt);  // 12 m: round the first corner by 2 m
    expect_near(mover.object().position(), {2, 0, 10});
    EXPECT_GT(glm::dot(mover.object().forward(), kRight), 0.999f);
}

// The heading stays the same along a straight stretch; something else turning the object there
// (a bump, a script) is undone the next frame, and a new stretch turns it anew.
TEST_F(PathMoverTest, KeepsFacingAlongAStraightStretchWhateverTurnedItMeanwhile) {
    PathMover& mover = walker();
    step_seconds(engine, 1.0f, kDt);
    mover.object().set_rotation(look_rotation(kRight));
    step_frames(engine, 1, kDt);
    EXPECT_GT(glm::dot(mover.object().forward(), kForward), 0.999f);
    step_seconds(engine, 5.0f, kDt);  // 12 m: along the second side
    EXPECT_GT(glm::dot(mover.object().forward(), kRight), 0.999f);
}

TEST_F(PathMoverTest, StaysPutUntilEnabledThenStartsFromWhereItStands) {
    PathMover& mover = walker(false);
    mover.object().set_position({0, 0, 4});
    step_seconds(engine, 2.0f, kDt);
    expect_near(mover.object().position(), {0, 0, 4});
    EXPECT_EQ(mover.tween(), nullptr);
    mover.set_enabled(true);
    step_seconds(engine, 1.0f, kDt);
    expect_near(mover.object().position(), {0, 0, 6}, 0.05f);
    EXPECT_NE(mover.tween(), nullptr);
}

// The traffic stop's way: waiting flag and tween together; the passenger's: the Pause operation.
TEST_F(PathMoverTest, PausedMoverHoldsWhereItStandsAndResumesAlongTheSamePath) {
    struct Case {
        const char* name;
        void (*pause)(PathMover&);
        void (*resume)(PathMover&);
    };
    const Case cases[] = {
        {"waiting and tween",
         [](PathMover& m) { m.waiting = true; if (m.tween()) m.tween()->pause(); },
         [](PathMover& m) { m.waiting = false; if (m.tween()) m.tween()->play(); }},
        {"tween only", [](PathMover& m) { m.tween()->pause(); }, [](PathMover& m) { m.tween()->play(); }},
        {"operations", [](PathMover& m) { m.Pause(); }, [](PathMover& m) { m.Resume(); }},
        {"disabled", [](PathMover& m) { m.set_enabled(false); }, [](PathMover& m) { m.set_enabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathMover& mover = walker();
        step_seconds(engine, 6.0f, kDt);  // (2, 0, 10), heading east
        c.pause(mover);
        const Vec3 held = mover.object().position();
        step_seconds(engine, 4.0f, kDt);
        expect_near(mover.object().position(), held);
        c.resume(mover);
        step_seconds(engine, 2.0f, kDt);
        expect_near(mover.object().position(), {6, 0, 10});
        mover.object().destroy();
        step_frames(engine, 1);
    }
}

TEST_F(PathMoverTest, OnceStopsAtTheLastPointAndLoopGoesRoundAgain) {
    PathMover& once = walker();
    PathMover& looping = walker();
    looping.loop = true;
    step_seconds(engine, 22.0f, kDt);  // 44 m: the whole 40 m square and 4 m more
    expect_near(once.object().position(), {0, 0, 0});
    EXPECT_TRUE(once.is_finished());
    expect_near(looping.object().position(), {0, 0, 4});
    EXPECT_FALSE(looping.is_finished());
}

TEST_F(PathMoverTest, StandsStillWhileTheGameIsPaused) {
    PathMover& mover = walker();
    step_seconds(engine, 1.0f, kDt);
    const Vec3 at = mover.object().position();
    engine.set_time_scale(0.0f);
    step_seconds(engine, 2.0f, kDt);
    expect_near(mover.object().position(), at);
}

TEST_F(PathMoverTest, EmptyPathLogsOneLineAndStaysPut) {
    SceneObject& object = engine.create("parked");
    object.add<PathMover>();
    step_seconds(engine, 1.0f, kDt);
    EXPECT_EQ(log.errors.size(), 1u);
    expect_near(object.position(), Vec3(0.0f));
}

// A passenger has a plain collider and no rigid body; the end of its walk is a trigger volume.
// The passenger carries a kinematic body: colliders without a body on either side make no pair.
TEST_F(PathMoverTest, MovedColliderEntersAndLeavesATriggerVolume) {
    SceneObject& volume = engine.create("end volume");
    volume.set_position({0, 1, 20});
    Collider& box = volume.add<Collider>();
    box.size = {4, 2, 4};
    box.is_trigger = true;
    auto& listener = volume.add<VolumeListener>();
    SceneObject& passenger = engine.create("passenger");
    passenger.set_position({0, 1, 0});
    passenger.add<Collider>().size = {0.6f, 1.8f, 0.6f};
    passenger.add<RigidBody>().set_kinematic(true);
    auto& mover = passenger.add<PathMover>();
    mover.waypoints = {{0, 1, 40}};
    mover.speed_mps = 5.0f;
    step_seconds(engine, 4.0f, kDt);  // at z = 20, inside
    EXPECT_EQ(listener.entered, std::vector<std::string>{"passenger"});
    EXPECT_TRUE(listener.left.empty());
    step_seconds(engine, 2.0f, kDt);
    EXPECT_EQ(listener.left, std::vector<std::string>{"passenger"});
}


TEST_F(PathMoverTest, ARestartingPathJumpsBackToItsFirstPointAndGoesOn) {
    PathMover& mover = walker();
    mover.restart = true;
    step_seconds(engine, 20.0f + 1.0f, kDt);  // 40 m to the last point, then 2 m from the first
    EXPECT_FALSE(mover.is_finished());
    expect_near(mover.object().position(), {2, 0, 10}, 0.05f);
    EXPECT_EQ(mover.next_waypoint(), 1u);
    EXPECT_GT(glm::dot(mover.object().forward(), kRight), 0.999f) << "facing the way it now goes";
}

TEST_F(PathMoverTest, StartAtSetsTheFirstPointItHeadsFor) {
    PathMover& mover = walker();
    mover.object().set_position({5, 0, 10});
    mover.start_at = 1;
    step_seconds(engine, 1.0f, kDt);
    expect_near(mover.object().position(), {7, 0, 10}, 0.05f);
}

}  // namespace
