// Trigger and contact events reach behaviours after the physics step that found them: the volume
// hears each collider of a pair, a body's object hears each volume once, a switched-off side hears
// nothing of its own pairs ending, and colliders without a body on either side make no pair.
#include <gtest/gtest.h>

#include "platform/behaviour.h"
#include "platform/physics.h"
#include "tests/support/test_support.h"

namespace {

// Filled by every Listener in the order the calls arrive. It is a global that outlives each test's
// engine, so SetUp has to empty it or one test's lines would count in the next.
std::vector<std::string> g_heard;

// Notes "OBJECT enter|stay|leave OTHERTAG".
class Listener final : public Behaviour {
public:
    static constexpr const char* kKindName = "TriggerListener";
    static void describe(Kind<Listener>& kind) { kind.wants(Callback::trigger | Callback::collision); }
    void on_trigger_enter(Collider& other) override { note("enter", other); }
    void on_trigger_stay(Collider& other) override { stays++; (void)other; }
    void on_trigger_leave(Collider& other) override { note("leave", other); }
    void on_collision_start(Collider& other) override { note("hit", other); }
    // An event reaching it before its scene-start step is noted as such.
    void note(const char* what, Collider& other) {
        g_heard.push_back(object().name() + (has_started() ? " " : " before start ") + what + " " + other.object().tag());
    }
    int stays = 0;
};
BUSDRIVE_REGISTER_BEHAVIOUR(Listener);

class TriggerDelivery : public ::testing::Test {
protected:
    void SetUp() override { g_heard.clear(); }

    // A kinematic bus moved by placement, with a "Player" and a "sitcar" collider on children.
    SceneObject& make_bus(Vec3 at) {
        SceneObject& bus = engine.create("bus");
        bus.set_position(at);
        // The body and the Listener sit on the root while the colliders sit on children, so
        // whatever "bus" hears has come to it through the body.
        bus.add<RigidBody>().set_kinematic(true);
        bus.add<Listener>();
        for (const char* tag : {"Player", "sitcar"}) {
            SceneObject& part = engine.create(std::string("bus ") + tag, &bus);
            part.set_tag(tag);
            // Both parts have the same box at the same place, so moving the bus takes them in and
            // out together. With half widths of 1.25 m here and 3 m for the bay, a bus at x = 40
            // is clear of a bay at 0 by 35.75 m.
            part.add<Collider>().size = {2.5f, 3.0f, 10.0f};
        }
        return bus;
    }

    SceneObject& make_volume(Vec3 at, Vec3 size = {6.0f, 4.0f, 14.0f}) {
        SceneObject& volume = engine.create("bay");
        volume.set_tag("bay");
        volume.set_position(at);
        auto& collider = volume.add<Collider>();
        collider.is_trigger = true;
        collider.size = size;
        volume.add<Listener>();
        return volume;
    }

    // Declared before the engine, so it is built first and destroyed last, and lines logged while
    // the engine starts up or shuts down are captured too.
    LogCapture log;
    Engine engine;
};

// Compares whole lines, and counts from the start of the test, so a second entry shows as 2 and
// not as a fresh 1.
int count(const std::string& line) { return static_cast<int>(std::count(g_heard.begin(), g_heard.end(), line)); }

TEST_F(TriggerDelivery, TheVolumeHearsEachColliderAndTheBusHearsTheVolumeOnce) {
    make_volume({0, 0, 0});
    SceneObject& bus = make_bus({40, 0, 0});
    // A second listener on a child that has a collider but no body of its own. It has to stay
    // silent, which shows that the pair is reported to the body's object and not to the
    // collider's.
    bus.child("bus Player")->add<Listener>();
    step_frames(engine, 3);
    EXPECT_TRUE(g_heard.empty());

    bus.set_position({0, 0, 0});
    step_frames(engine, 3);
    EXPECT_EQ(count("bay enter Player"), 1);
    EXPECT_EQ(count("bay enter sitcar"), 1);
    EXPECT_EQ(count("bus enter bay"), 1) << "the body's object hears once per volume";
    EXPECT_EQ(count("bus Player enter bay"), 0) << "a body's collider is heard through the body";
    EXPECT_GT(engine.find_by_name_quiet("bay")->get<Listener>()->stays, 0);
    EXPECT_GT(bus.get<Listener>()->stays, 0);

    bus.set_position({40, 0, 0});
    step_frames(engine, 3);
    EXPECT_EQ(count("bay leave Player"), 1);
    EXPECT_EQ(count("bay leave sitcar"), 1);
    EXPECT_EQ(count("bus leave bay"), 1);
    // The six are two enters and two leaves for the bay plus one of each for the bus. The total
    // also rules out lines not asked for by name, such as "bus Player leave bay".
    EXPECT_EQ(g_heard.size(), 6u);
}

TEST_F(TriggerDelivery, TheBusStaysInWhileAnyOfItsCollidersIs) {
    make_volume({0, 0, 0});
    SceneObject& bus = make_bus({0, 0, 0});
    step_frames(engine, 3);
    // The part now spans z from 15 to 25 while the bay ends at z = 7, so only this collider's pair
    // ends and the body still has one inside.
    bus.child("bus sitcar")->set_local_position({0, 0, 20});  // out of the bay, Player still in
    step_frames(engine, 3);
    EXPECT_EQ(count("bay leave sitcar"), 1);
    EXPECT_EQ(count("bus leave bay"), 0);
    bus.child("bus sitcar")->set_local_position({0, 0, 0});
    step_frames(engine, 3);
    // Two counts the entry at the start of the test and this one. The bus stays at one because its
    // Player collider never left.
    EXPECT_EQ(count("bay enter sitcar"), 2);
    EXPECT_EQ(count("bus enter bay"), 1);
}

TEST_F(TriggerDelivery, ASwitchedOffColliderEndsItsPairsTellingOnlyTheFarSide) {
    make_volume({0, 0, 0});
    SceneObject& bus = make_bus({0, 0, 0});
    step_frames(engine, 3);
    bus.child("bus sitcar")->get<Collider>()->set_enabled(false);
    step_frames(engine, 3);
    EXPECT_EQ(count("bay leave sitcar"), 1);
    EXPECT_EQ(count("bus leave bay"), 0) << "the bus still has its Player collider inside";

    // With sitcar already disabled this takes away the last collider inside, so the bus's own
    // overlap ends as well. The side that was switched off is told nothing, and only the bay hears
    // the leave.
    bus.child("bus Player")->hide();
    step_frames(engine, 3);
    EXPECT_EQ(count("bay leave Player"), 1);
    EXPECT_EQ(count("bus leave bay"), 0) << "the bus's own side went off: it hears no leave";

    bus.child("bus Player")->show();
    step_frames(engine, 3);
    EXPECT_EQ(count("bay enter Player"), 2);
    // Its overlap had ended silently, yet it did end, so coming back counts as a new entry. sitcar
    // stays disabled and plays no part here.
    EXPECT_EQ(count("bus enter bay"), 2) << "switched on again inside, it enters anew";
}

TEST_F(TriggerDelivery, ASwitchedOffVolumeHearsNoLeaveButTheBusDoes) {
    SceneObject& bay = make_volume({0, 0, 0});
    make_bus({0, 0, 0});
    step_frames(engine, 3);
    bay.get<Collider>()->set_enabled(false);
    step_frames(engine, 3);
    // The sum is zero only if neither collider was reported. The bus, whose side is still on,
    // hears a single leave although two pairs ended.
    EXPECT_EQ(count("bay leave Player") + count("bay leave sitcar"), 0);
    EXPECT_EQ(count("bus leave bay"), 1);
}

TEST_F(TriggerDelivery, CollidersWithoutABodyOnEitherSideMakeNoPair) {
    make_volume({40, 0, 0});
    SceneObject& post = engine.create("post");
    post.set_tag("post");
    post.add<Collider>();
    post.add<Listener>();
    step_frames(engine, 2);
    // The post lands exactly on the volume, so the boxes do overlap and the silence can only come
    // from neither side having a body.
    post.set_position({40, 0, 0});  // moved by placement, as a path mover does
    step_frames(engine, 3);
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(TriggerDelivery, NothingIsDeliveredWhileTimeStandsStill) {
    make_volume({0, 0, 0});
    SceneObject& bus = make_bus({40, 0, 0});
    step_frames(engine, 2);
    // The bus is put inside while time is stopped. The entry is held back, not lost: it arrives
    // once when time runs again, found by the first physics steps after that.
    engine.set_time_scale(0.0f);
    bus.set_position({0, 0, 0});
    step_frames(engine, 30);
    EXPECT_TRUE(g_heard.empty());
    engine.set_time_scale(1.0f);
    step_frames(engine, 3);
    EXPECT_EQ(count("bay enter Player"), 1);
}

TEST_F(TriggerDelivery, ADisabledColliderMakesNoPair) {
    make_volume({0, 0, 0});
    SceneObject& bus = make_bus({0, 0, 0});
    // Disabled before the first frame, so no pair ever starts, unlike the tests that switch a
    // collider off in the middle of an overlap.
    bus.child("bus sitcar")->get<Collider>()->set_enabled(false);
    step_frames(engine, 3);
    EXPECT_EQ(count("bay enter Player"), 1);
    EXPECT_EQ(count("bay enter sitcar"), 0);
}

TEST_F(TriggerDelivery, ADroppedBoxStartsOneContactWithTheGround) {
    SceneObject& ground = engine.create("ground");
    ground.set_tag("ground");
    ground.add<Collider>().size = {50, 1, 50};
    ground.add<Listener>();
    SceneObject& box = engine.create("box");
    box.set_tag("box");
    box.set_position({0, 3, 0});
    box.add<Collider>();
    box.add<RigidBody>().mass_kg = 10;
    box.add<Listener>();
    // The ground's top is at y = 0.5 and the box comes to rest with its centre near y = 1, a fall
    // of 2 m that takes about 0.64 s under normal gravity. The rest of the time the box lies on
    // the ground, and that lasting contact must not be reported as a new start.
    step_seconds(engine, 2.0f);
    EXPECT_EQ(count("ground hit box"), 1);
    EXPECT_EQ(count("box hit ground"), 1);
    EXPECT_NEAR(box.position().y, 1.0f, 0.1f);
}

}  // namespace

namespace {
TEST_F(TriggerDelivery, TwoOverlappingTriggersTellEachSideOnce) {
    make_volume({0, 0, 0});
    SceneObject& walker = engine.create("walker");
    walker.set_tag("passengers");
    walker.set_position({30, 0, 0});
    auto& collider = walker.add<Collider>();
    collider.is_trigger = true;
    // The volume has no body, so this kinematic one is what allows a pair at all. Both colliders
    // are triggers here, and each side must still hear of the other.
    walker.add<RigidBody>().set_kinematic(true);
    walker.add<Listener>();
    step_frames(engine, 2);
    walker.set_position({0, 0, 0});
    step_frames(engine, 3);
    EXPECT_EQ(count("bay enter passengers"), 1);
    EXPECT_EQ(count("walker enter bay"), 1);
}
}  // namespace

namespace {
TEST_F(TriggerDelivery, ABodyOnAHiddenObjectStandsStillUntilShown) {
    SceneObject& parked = engine.create("parked");
    parked.set_position({0, 5, 0});
    parked.add<Collider>();
    parked.add<RigidBody>().mass_kg = 100;
    parked.hide();
    step_seconds(engine, 1.0f);
    // Exact equality is meant: a hidden body is not moved at all, so not even a rounding error may
    // show. Once shown it falls about 1.2 m in half a second.
    EXPECT_EQ(parked.position().y, 5.0f) << "a hidden bus must not fall through the world";
    parked.show();
    step_seconds(engine, 0.5f);
    EXPECT_LT(parked.position().y, 5.0f);
}
}  // namespace

namespace {
// On the first physics step of its life, makes a listening volume over the origin.
class VolumeMaker final : public Behaviour {
public:
    static constexpr const char* kKindName = "TriggerVolumeMaker";
    static void describe(Kind<VolumeMaker>& kind) { kind.wants(Callback::physics_step); }
    void on_physics_step() override {
        if (made) return;
        made = true;
        SceneObject& volume = engine().create("late bay");
        auto& collider = volume.add<Collider>();
        collider.is_trigger = true;
        collider.size = {6.0f, 4.0f, 14.0f};
        volume.add<Listener>();
    }
    bool made = false;
};
BUSDRIVE_REGISTER_BEHAVIOUR(VolumeMaker);

// A frame of three physics steps: the volume is made in the first and its pair with the bus found
// in the second, before the volume's scene-start step (the next frame's step 3).
TEST_F(TriggerDelivery, EventBeforeStartNeverReachesABehaviour) {
    make_bus({0, 0, 0});
    step_frames(engine, 1);
    engine.create("maker").add<VolumeMaker>();
    step_frames(engine, 1, 3.0f * Time::kPhysicsStep);
    for (const std::string& heard : g_heard) EXPECT_EQ(heard.find("before start"), std::string::npos) << heard;
    step_frames(engine, 3);
    for (const std::string& heard : g_heard) EXPECT_EQ(heard.find("before start"), std::string::npos) << heard;
    EXPECT_GT(engine.find_by_name_quiet("late bay")->get<Listener>()->stays, 0) << "it hears the pair once started";
}
}  // namespace

namespace {
// A bus put by placement into a box narrower than itself, turned the way the box is, then put
// somewhere clear of it: just beside it on either long side, where their bounds still overlap on
// a slant, or far off. Whichever way it went, and in whatever order its turn and its move came,
// it leaves. (Gone past the far side, it has passed right through the volume.)
TEST_F(TriggerDelivery, ABusPutInAndTakenAwayLeavesHoweverItWasTurned) {
    const Quat slant = quat_from_euler_deg({0.0f, 45.0f, 0.0f});
    enum class Order { turn_then_move, move_then_turn, turn_a_frame_before };
    const std::pair<const char*, Order> orders[] = {
        {"turned, then moved, in one frame", Order::turn_then_move},
        {"moved, then turned, in one frame", Order::move_then_turn},
        {"turned a frame before it moved", Order::turn_a_frame_before},
    };
    const Vec3 across = slant * Vec3(1.0f, 0.0f, 0.0f);  // the box's short side
    const std::pair<const char*, Vec3> aways[] = {
        {"just beside it on one side", 2.5f * across},
        {"just beside it on the other side", -2.5f * across},
        {"far off", {0.0f, 0.0f, -100.0f}},
    };
    make_volume({0, 0, 0}, {1.5f, 3.0f, 7.0f}).set_rotation(slant);
    for (const auto& [how, order] : orders) {
        for (const auto& [where, away] : aways) {
            SCOPED_TRACE(std::string(how) + ", then put " + where);
            SceneObject& bus = make_bus({40, 0, 40});
            step_frames(engine, 2);
            g_heard.clear();
            if (order == Order::turn_a_frame_before) {
                bus.set_rotation(slant);
                step_frames(engine, 1);
            }
            if (order == Order::turn_then_move) bus.set_rotation(slant);
            bus.set_position({0, 0, 0});
            if (order == Order::move_then_turn) bus.set_rotation(slant);
            step_frames(engine, 6);
            EXPECT_EQ(count("bay enter Player"), 1);
            EXPECT_EQ(count("bus enter bay"), 1);

            bus.set_position(away);
            step_frames(engine, 6);
            EXPECT_EQ(count("bay leave Player"), 1);
            EXPECT_EQ(count("bay leave sitcar"), 1);
            EXPECT_EQ(count("bus leave bay"), 1);
            EXPECT_EQ(g_heard.size(), 6u);
            bus.destroy();
            step_frames(engine, 1);
        }
    }
}
}  // namespace
