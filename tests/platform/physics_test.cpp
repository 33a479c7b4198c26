// The physics world: bodies settling, kinematic bodies, teleports, forces, trigger pairs, contact
// starts, raycasts and repeatability, on the real engine. Tests that pin the exact event list step
// the world directly; the rest run frames and listen through behaviours.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/behaviour.h"
#include "platform/physics.h"
#include "tests/support/test_support.h"

namespace {

// Drives the physics world two ways and turns what it reports into lines of text that can be
// compared as lists. With whole frames, PhysicsListener behaviours append their callbacks to this
// global list; with step_world, the raw events of one step are put into the same wording. The
// fixture builds boxes, bodies and two-part bodies at world positions, and the tests move, hide or
// push them and then read positions, lines or rays. The list is shared by the whole file, so it is
// cleared before each test and again between cases that compare it.
std::vector<std::string> g_heard;

// Writes "RECEIVER EVENT OTHER" for every trigger and contact callback its object gets.
class PhysicsListener final : public Behaviour {
public:
    static constexpr const char* kKindName = "PhysicsListener";
    static void describe(Kind<PhysicsListener>& kind) { kind.wants(Callback::trigger | Callback::collision); }
    void on_trigger_enter(Collider& other) override { note("enter", other); }
    void on_trigger_stay(Collider& other) override { note("stay", other); }
    void on_trigger_leave(Collider& other) override { note("leave", other); }
    void on_collision_start(Collider& other) override { note("collision", other); }
    void note(const char* what, Collider& other) {
        // Receiver and event are joined by single spaces, and the helpers below split at them, so
        // the order and the spacing matter.
        g_heard.push_back(object().name() + " " + what + " " + other.object().name());
    }
};

// Stays repeat for as long as an overlap lasts, so their number depends on timing. Dropping them
// leaves starts and ends that can be compared exactly.
std::vector<std::string> without_stays(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const auto& line : lines)
        if (line.find(" stay ") == std::string::npos) kept.push_back(line);
    return kept;
}

// The events about one other collider, with repeats of the same event folded into one.
std::vector<std::string> phases_of(const std::vector<std::string>& lines, const std::string& other) {
    std::vector<std::string> phases;
    for (const auto& line : lines) {
        // The leading space makes the whole name count: looking for "ear" does not match a line
        // ending in "rear".
        if (!line.ends_with(" " + other)) continue;
        // Cuts out what lies between the first and the last space. In "zone enter front" these are
        // at 4 and 10, so five characters from 5 give "enter". A receiver whose name holds a space
        // would leave part of the name in the event.
        const std::string event = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        // Folds neighbouring repeats only, so a second enter after a leave stays visible as its
        // own phase.
        if (phases.empty() || phases.back() != event) phases.push_back(event);
    }
    return phases;
}

int count_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class PhysicsTest : public ::testing::Test {
protected:
    // The list is global and would otherwise carry lines over from the test before.
    void SetUp() override { g_heard.clear(); }

    SceneObject& make_box(std::string name, Vec3 position, Vec3 size, bool trigger = false,
                          SceneObject* parent = nullptr) {
        SceneObject& object = engine.create(std::move(name), parent);
        // The position is in world space even when a parent is given, so callers pass the same
        // numbers for a root and for a child of a moved, turned holder.
        object.set_position(position);
        Collider& collider = object.add<Collider>();
        collider.size = size;
        collider.is_trigger = trigger;
        return object;
    }
    // One metre thick and centred at -0.5, which puts the top face at y = 0; a one-metre box
    // therefore rests with its centre at 0.5.
    SceneObject& make_ground() { return make_box("ground", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}); }
    RigidBody& make_body(SceneObject& object, float mass_kg, bool gravity = true) {
        RigidBody& body = object.add<RigidBody>();
        body.mass_kg = mass_kg;
        body.use_gravity = gravity;
        return body;
    }
    // A body with a one-metre box collider on each of two children, one metre ahead and behind.
    SceneObject& make_two_part_body(std::string name, Vec3 position, float mass_kg, bool gravity) {
        // The root has the body but no collider of its own. Trigger lines about this body can
        // therefore name front or rear as the collider and the root as the hearer.
        SceneObject& root = engine.create(std::move(name));
        root.set_position(position);
        make_body(root, mass_kg, gravity);
        make_box("front", position + Vec3(0.0f, 0.0f, 1.0f), Vec3(1.0f), false, &root);
        make_box("rear", position - Vec3(0.0f, 0.0f, 1.0f), Vec3(1.0f), false, &root);
        return root;
    }
    // Steps the world itself, outside a frame, and writes each event as "HEARER EVENT HEARD": the
    // volume hears the other collider; the other side (its body's object, if any) hears the volume.
    std::vector<std::string> step_world() {
        std::vector<PhysicsEvent> events;
        engine.physics().step(Time::kPhysicsStep, events);
        // Indexed by the numeric value of the event type, so the order here must match the order
        // of that enum.
        static const char* const kNames[] = {"enter", "stay", "leave", "collision"};
        std::vector<std::string> lines;
        for (const auto& event : events) {
            std::string hearer = event.volume.object()->name(), heard = event.other.object()->name();
            if (event.hearer == PhysicsEvent::Hearer::other_side) {
                RigidBody* body = event.other->attached_body();
                // The new hearer is worked out before heard is overwritten, and exchange hands
                // back the old hearer. For volume "zone" and collider "front" on body "bus",
                // hearer becomes "bus" and heard becomes "zone". Without a body the two names
                // simply swap.
                heard = std::exchange(hearer, body ? body->object().name() : heard);
            }
            lines.push_back(hearer + " " + kNames[static_cast<int>(event.type)] + " " + heard);
        }
        return lines;
    }
    RigidBody& make_kinematic(SceneObject& object) {
        RigidBody& body = object.add<RigidBody>();
        body.set_kinematic(true);
        return body;
    }

    // Declared before the engine, so it is built first and destroyed last, and is there for the
    // engine's whole life.
    LogCapture log;
    Engine engine;
};

// A world that has held nothing yet (the menus) answers rays and steps as an empty one, and the
// gravity set meanwhile holds for the first body.
TEST_F(PhysicsTest, AWorldWithNothingInItYetIsEmptyAndKeepsItsGravity) {
    // Set while the world is still empty; the body made further down must fall with it.
    engine.physics().gravity = {0.0f, -2.0f, 0.0f};
    EXPECT_FALSE(engine.physics().raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f));
    EXPECT_TRUE(step_world().empty());
    SceneObject& ball = make_box("ball", {0.0f, 10.0f, 0.0f}, Vec3(1.0f));
    RigidBody& body = make_body(ball, 1.0f);
    for (int i = 0; i < 50; ++i) step_world();
    // 50 steps of 0.02 s make one second, so the speed should be -2 m/s. The ball has dropped
    // about a metre from y = 10 by then, and the next ray still meets it.
    EXPECT_NEAR(body.velocity().y, -2.0f * 50 * Time::kPhysicsStep, 0.05f);
    EXPECT_TRUE(engine.physics().raycast({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 30.0f));
}

TEST_F(PhysicsTest, DroppedBodyComesToRestOnTheGroundWithOneContactStart) {
    struct Case {
        const char* name;
        bool under_parent;
    };
    for (const Case& c : {Case{"root object", false}, Case{"under a moved, turned parent", true}}) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        SceneObject& ground = make_ground();
        SceneObject* parent = nullptr;
        if (c.under_parent) {
            parent = &engine.create("holder");
            // The holder is moved and turned so that a mix-up of local and world coordinates would
            // show: the box has to land under its world position of x 1, z 2 in both cases.
            parent->set_position({5.0f, 2.0f, -3.0f});
            parent->set_euler_deg({0.0f, 90.0f, 0.0f});
        }
        SceneObject& box = make_box("box", {1.0f, 3.0f, 2.0f}, Vec3(1.0f), false, parent);
        make_body(box, 10.0f);
        box.add<PhysicsListener>();
        step_seconds(engine, 3.0f);
        EXPECT_NEAR(box.position().x, 1.0f, 1e-3f);
        EXPECT_NEAR(box.position().y, 0.5f, 0.03f);
        EXPECT_NEAR(box.position().z, 2.0f, 1e-3f);
        EXPECT_NEAR(glm::length(box.get<RigidBody>()->velocity()), 0.0f, 0.05f);
        // The contact lasts for most of the three seconds but must be announced once, at its
        // start.
        EXPECT_EQ(without_stays(g_heard), std::vector<std::string>{"box collision ground"});
        ground.destroy();
        (parent ? *parent : box).destroy();
        // A frame between cases lets the destroyed objects go before the next case builds in the
        // same place under the same names.
        step_frames(engine, 1);
    }
}

// A rolling body's contact keeps moving over its surface and Bullet's points for it come and go;
// it is still one contact.
TEST_F(PhysicsTest, RollingContactStartsOnce) {
    struct Case {
        const char* name;
        ColliderShape shape;
        Vec3 euler_deg;
        float speed_mps;
        float seconds;
    };
    // The 90 degree turn about z lays the capsule's axis along x, so it rolls along z like a
    // barrel. At 0.5 m/s the slow one needs 40 s to cover up to 20 m, which gives its contact
    // points many more steps in which to come and go.
    const Case cases[] = {{"ball", ColliderShape::sphere, Vec3(0.0f), 4.0f, 8.0f},
                          {"barrel", ColliderShape::capsule, {0.0f, 0.0f, 90.0f}, 4.0f, 8.0f},
                          {"slow barrel", ColliderShape::capsule, {0.0f, 0.0f, 90.0f}, 0.5f, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        SceneObject& ground = make_ground();
        SceneObject& roller = make_box("roller", {0.0f, 0.5f, -20.0f}, Vec3(1.0f));
        roller.get<Collider>()->shape = c.shape;
        roller.set_euler_deg(c.euler_deg);
        RigidBody& body = make_body(roller, 20.0f);
        body.set_velocity({0.0f, 0.0f, c.speed_mps});
        // Rolling without slipping needs the angular speed to be v / r. The radius is 0.5, so 4
        // m/s goes with 8 rad/s.
        body.set_angular_velocity({2.0f * c.speed_mps, 0.0f, 0.0f});  // rolling, not sliding
        roller.add<PhysicsListener>();
        step_seconds(engine, c.seconds, Time::kPhysicsStep);
        ASSERT_GT(roller.position().z, -15.0f) << "it rolled";
        EXPECT_EQ(without_stays(g_heard), std::vector<std::string>{"roller collision ground"});
        ground.destroy();
        roller.destroy();
        step_frames(engine, 1);
    }
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityForcesAndHits) {
    SceneObject& wall = make_box("wall", {0.0f, 5.0f, 0.0f}, {4.0f, 4.0f, 1.0f});
    RigidBody& wall_body = make_body(wall, 1000.0f);
    wall_body.set_kinematic(true);
    SceneObject& ball = make_box("ball", {0.0f, 5.0f, -4.0f}, Vec3(1.0f));
    // The faces start 3 m apart, so at 20 m/s the hit comes after about 0.15 s, well inside the 60
    // frames. Gravity is off to keep the ball level with the wall.
    make_body(ball, 5000.0f, false).set_velocity({0.0f, 0.0f, 20.0f});
    for (int frame = 0; frame < 60; ++frame) {
        wall_body.add_force({0.0f, 0.0f, 1e6f});
        wall_body.add_torque({1e6f, 0.0f, 0.0f});
        engine.step(1.0f / 60.0f);
    }
    // Compared exactly, since a kinematic body must not shift even slightly under the forces or
    // the hit.
    EXPECT_EQ(wall.position(), Vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(wall.rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The centres are 1 m apart when the faces touch, so -0.9 allows 0.1 m of overlap at the hit.
    EXPECT_LT(ball.position().z, -0.9f) << "the thrown box went through the wall";
}

TEST_F(PhysicsTest, KinematicBodyMovedByPlacementPushesADynamicOne) {
    make_ground();
    SceneObject& crate = make_box("crate", {0.0f, 0.5f, 0.0f}, Vec3(1.0f));
    make_body(crate, 20.0f);
    // Low, so the crate slides instead of tipping over.
    SceneObject& pusher = make_box("pusher", {0.0f, 0.35f, -2.0f}, {2.0f, 0.5f, 1.0f});
    make_body(pusher, 1.0f).set_kinematic(true);
    for (int step = 0; step < 120; ++step) {
        // 0.05 m in a step of 0.02 s is 2.5 m/s, the speed expected back below. The last placement
        // is z = 3.95, and a crate in touch with the pusher sits a metre ahead of it, near 4.95.
        pusher.set_position({0.0f, 0.35f, -2.0f + step * 0.05f});
        engine.step(Time::kPhysicsStep);
    }
    EXPECT_GT(crate.position().z, pusher.position().z + 0.9f);
    EXPECT_GT(crate.position().z, 4.0f);
    EXPECT_NEAR(pusher.get<RigidBody>()->velocity().z, 2.5f, 0.01f) << "velocity read back from the moves";
}

// A traffic barrier with a collider and no body, slid by its path into a crate that fell asleep.
TEST_F(PhysicsTest, ColliderMovedByPlacementWithoutABodyWakesAndShovesABody) {
    SceneObject& ground = make_ground();
    SceneObject& crate = make_box("crate", {0.0f, 0.5f, 0.0f}, Vec3(1.0f));
    make_body(crate, 20.0f);
    SceneObject& barrier = make_box("barrier", {0.0f, 0.35f, -5.0f}, {2.0f, 0.5f, 1.0f});
    // Gives the crate time to land and fall asleep before the barrier, still far off, starts to
    // move.
    step_seconds(engine, 3.0f, Time::kPhysicsStep);
    for (int step = 0; step < 100; ++step) {
        // Ends at z = -0.05 with the front face at 0.45. The crate's rear face began at -0.5, so
        // it has to be shoved almost a metre to make room.
        barrier.set_position({0.0f, 0.35f, -5.0f + step * 0.05f});
        engine.step(Time::kPhysicsStep);
    }
    EXPECT_GT(crate.position().z, 0.5f);
    // Shows that the collider in the world travelled with the object: a ray down at the barrier's
    // new place would meet the ground had it been left behind.
    const auto hit = engine.physics().raycast({0.0f, 5.0f, barrier.position().z}, -kUp, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &barrier);
    EXPECT_NE(&hit->collider->object(), &ground);
}

TEST_F(PhysicsTest, SwitchingToKinematicHoldsABodyAndSwitchingBackDropsItFromThere) {
    SceneObject& box = make_box("box", {0.0f, 50.0f, 0.0f}, Vec3(1.0f));
    RigidBody& body = make_body(box, 10.0f);
    step_seconds(engine, 1.0f);
    body.set_kinematic(true);
    step_frames(engine, 2);
    // Taken after the switch has had two frames to settle, so that what follows can be compared
    // exactly.
    const Vec3 held_at = box.position();
    step_seconds(engine, 1.0f);
    EXPECT_EQ(box.position(), held_at);
    box.set_position(held_at + Vec3(5.0f, 0.0f, 0.0f));  // jumps, not a drive
    step_frames(engine, 1, Time::kPhysicsStep);
    // Coming back 5 m in one 0.02 s step reads as about -250 m/s. That gives the switch back to
    // dynamic a large speed to discard.
    box.set_position(held_at);
    step_frames(engine, 1, Time::kPhysicsStep);
    ASSERT_LT(body.velocity().x, -100.0f) << "as a kinematic body it moved fast";
    body.set_kinematic(false);
    step_frames(engine, 3);
    EXPECT_LT(box.position().y, held_at.y);
    // The body had fallen for a full second before it was held, so a speed kept from that time
    // would be well beyond 1 m/s.
    EXPECT_GT(body.velocity().y, -1.0f) << "the fall restarted from rest";
    EXPECT_NEAR(box.position().x, held_at.x, 1e-3f) << "no speed kept from the jumps";
}

// The spare buses of a level wait hidden in a container until one is picked and placed.
TEST_F(PhysicsTest, BodyOnAHiddenObjectWaitsOutOfTheWorldAndRejoinsAtRestWherePlaced) {
    struct Case {
        const char* name;
        bool hide_container;
    };
    // Hiding the container has to act on the body below it just as hiding the object itself does.
    for (const Case& c : {Case{"hidden itself", false}, Case{"container hidden", true}}) {
        SCOPED_TRACE(c.name);
        SceneObject& ground = make_ground();
        SceneObject& cars = engine.create("cars");
        SceneObject& bus = make_box("bus", {0.0f, 20.0f, 0.0f}, Vec3(1.0f), false, &cars);
        RigidBody& body = make_body(bus, 100.0f);
        body.set_velocity({5.0f, 0.0f, 0.0f});
        step_frames(engine, 5, Time::kPhysicsStep);
        SceneObject& hidden = c.hide_container ? cars : bus;
        hidden.hide();
        step_frames(engine, 1, Time::kPhysicsStep);
        const Vec3 parked_at = bus.position();
        // A push given while hidden must not be saved up: on 100 kg, 1e6 N over one step would add
        // 200 m/s upwards and show as soon as the bus returns.
        body.add_force({0.0f, 1e6f, 0.0f});
        step_seconds(engine, 1.0f);
        EXPECT_EQ(bus.position(), parked_at);
        EXPECT_EQ(body.velocity(), Vec3(0.0f));

        bus.set_position({30.0f, 10.0f, 0.0f});
        step_frames(engine, 2, Time::kPhysicsStep);
        EXPECT_EQ(bus.position(), Vec3(30.0f, 10.0f, 0.0f)) << "placed while hidden, and left there";
        // x = 30 is still over the ground, which reaches 50 m each way. The ray starts above the
        // bus and gets through to the ground, so the collider is out of the world together with
        // the body.
        const auto through = engine.physics().raycast({30.0f, 20.0f, 0.0f}, -kUp, 30.0f);
        ASSERT_TRUE(through);
        EXPECT_EQ(&through->collider->object(), &ground);

        hidden.show();
        // Five steps are 0.1 s, short enough for a fall from rest to stay under 1 m/s and long
        // enough to see the bus drop.
        step_frames(engine, 5, Time::kPhysicsStep);
        EXPECT_LT(bus.position().y, 10.0f);
        EXPECT_GT(body.velocity().y, -1.0f) << "the fall starts from rest";
        EXPECT_NEAR(bus.position().x, 30.0f, 1e-3f) << "no speed kept from before it was hidden";
        ground.destroy();
        cars.destroy();
        step_frames(engine, 1);
    }
}

TEST_F(PhysicsTest, DynamicBodyMovedByGameCodeGoesOnFromWherePlaced) {
    SceneObject& ground = make_ground();
    SceneObject& box = make_box("box", {0.0f, 0.5f, 0.0f}, Vec3(1.0f));
    make_body(box, 10.0f);
    step_seconds(engine, 3.0f);  // long enough for the body to fall asleep
    box.set_position({10.0f, 3.0f, 5.0f});
    box.set_euler_deg({0.0f, 45.0f, 0.0f});
    step_seconds(engine, 2.0f);
    EXPECT_NEAR(box.position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(box.position().y, 0.5f, 0.03f) << "fell from where it was put";
    EXPECT_NEAR(box.position().z, 5.0f, 1e-3f);
    EXPECT_NEAR(box.euler_deg().y, 45.0f, 0.1f);
    // The old spot must be empty for rays too, which shows that the world's copy moved and not
    // just the object.
    const auto below_old_spot = engine.physics().raycast({0.0f, 5.0f, 0.0f}, -kUp, 10.0f);
    ASSERT_TRUE(below_old_spot);
    EXPECT_EQ(&below_old_spot->collider->object(), &ground);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected_mps;  // after one 0.02 s step, 10 units along x, on 2 kg
    };
    // On 2 kg, a force of 10 for 0.02 s gives 10 / 2 * 0.02 = 0.1. As an acceleration the mass
    // drops out, giving 0.2; as an impulse the time drops out, giving 5; as a velocity change both
    // do, giving 10.
    const Case cases[] = {{ForceMode::force, 0.1f}, {ForceMode::acceleration, 0.2f},
                          {ForceMode::impulse, 5.0f}, {ForceMode::velocity_change, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Boxes from earlier cases are still there, so each mode gets its own place, 10 m further
        // along z.
        SceneObject& box = make_box("box", Vec3(0.0f, 0.0f, 10.0f * static_cast<int>(c.mode)), Vec3(1.0f));
        RigidBody& body = make_body(box, 2.0f, false);
        // Damping would take a little off the speed and spoil the exact figures, most of all at
        // the second reading.
        body.linear_damping = 0.0f;
        body.add_force({10.0f, 0.0f, 0.0f}, c.mode);
        engine.step(Time::kPhysicsStep);
        EXPECT_NEAR(body.velocity().x, c.expected_mps, 1e-4f);
        engine.step(Time::kPhysicsStep);
        EXPECT_NEAR(body.velocity().x, c.expected_mps, 1e-4f) << "pushes last one step";
    }
}

TEST_F(PhysicsTest, ForceAtAPointAlsoTurnsTheBody) {
    SceneObject& box = make_box("box", Vec3(0.0f), Vec3(1.0f));
    RigidBody& body = make_body(box, 2.0f, false);
    body.linear_damping = body.angular_damping = 0.0f;
    // An arm of 1 along z crossed with a force of 10 along x gives a torque of 10 about y and
    // nothing about x or z, which is what the last three checks look for.
    body.add_force_at({10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});  // pushed right at its front
    engine.step(Time::kPhysicsStep);
    EXPECT_NEAR(body.velocity().x, 0.1f, 1e-4f);
    EXPECT_GT(body.angular_velocity().y, 0.1f);
    EXPECT_NEAR(body.angular_velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body.angular_velocity().z, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, EachColliderOfABodyEntersStaysInAndLeavesAVolume) {
    SceneObject& zone = make_box("zone", {0.0f, 5.0f, 0.0f}, Vec3(4.0f), true);
    zone.add<PhysicsListener>();
    SceneObject& bus = make_two_part_body("bus", {0.0f, 5.0f, -10.0f}, 1000.0f, false);
    bus.get<RigidBody>()->linear_damping = 0.0f;
    bus.get<RigidBody>()->set_velocity({0.0f, 0.0f, 10.0f});
    // At 10 m/s the bus gets from z = -10 to about 12, clear of a zone that ends at 2.
    step_seconds(engine, 2.2f);
    ASSERT_GT(bus.position().z, 5.0f);
    // Front enters with the bus at z = -3.5, rear at -1.5, front leaves at 1.5 and rear at 3.5,
    // hence this order. The bus has no listener, so its own side of the pairs is not in the list.
    EXPECT_EQ(without_stays(g_heard), (std::vector<std::string>{"zone enter front", "zone enter rear",
                                                                "zone leave front", "zone leave rear"}));
    const std::vector<std::string> phases{"enter", "stay", "leave"};
    EXPECT_EQ(phases_of(g_heard, "front"), phases);
    EXPECT_EQ(phases_of(g_heard, "rear"), phases);
}

// Even a body that had fallen asleep, so its placement had not changed for a while.
TEST_F(PhysicsTest, BodyEntersAVolumeInTheStepItMovesIn) {
    make_box("zone", Vec3(0.0f), Vec3(4.0f), true);
    SceneObject& box = make_box("box", {0.0f, 0.0f, -2.6f}, Vec3(1.0f));  // 0.1 m short of the zone
    RigidBody& body = make_body(box, 1.0f, false);
    // 150 steps are three seconds of standing still, and not one event may come of being 0.1 m
    // away.
    for (int step = 0; step < 150; ++step) ASSERT_EQ(step_world(), std::vector<std::string>{});
    // Setting a velocity has to wake the body. The next step carries it 0.2 m, which puts its
    // front face 0.1 m inside the zone.
    body.set_velocity({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(step_world(), (std::vector<std::string>{"zone enter box", "box enter zone"}));
}

TEST_F(PhysicsTest, ObjectsMovedByPlacementTriggerOnlyWithABody) {
    struct Case {
        const char* name;
        bool car_is_trigger;
        bool car_has_body;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"solid car, no body", false, false, {}},
        {"trigger car, no body", true, false, {}},
        {"solid car", false, true, {"zone enter car", "car enter zone", "zone leave car", "car leave zone"}},
        {"trigger car", true, true, {"zone enter car", "car enter zone", "zone leave car", "car leave zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& zone = make_box("zone", Vec3(0.0f), Vec3(2.0f), true);
        SceneObject& car = make_box("car", {0.0f, 0.0f, -5.0f}, Vec3(1.0f), c.car_is_trigger);
        if (c.car_has_body) make_kinematic(car);
        std::vector<std::string> heard;
        for (int step = 0; step <= 50; ++step) {
            // Goes from z = -5 to 5 in moves of 0.2 m. The boxes overlap while the car is within
            // 1.5 m of the centre, which takes enough steps for well over three stays.
            car.set_position({0.0f, 0.0f, -5.0f + step * 0.2f});
            for (const auto& line : step_world()) heard.push_back(line);
        }
        // With a body the pair is heard from both sides, even when both colliders are triggers;
        // without one, passing right through the zone yields nothing.
        EXPECT_EQ(without_stays(heard), c.expected);
        if (c.car_has_body) {
            EXPECT_GT(count_of(heard, "zone stay car"), 3);
        }
        zone.destroy();
        car.destroy();
        step_frames(engine, 1);
    }
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverTriggerEachOther) {
    SceneObject& bus = make_two_part_body("bus", Vec3(0.0f), 1000.0f, false);
    // The sensor overlaps front, but both belong to the bus, so no line may pair them.
    make_box("door sensor", {0.0f, 0.0f, 1.0f}, Vec3(2.0f), true, &bus);
    make_box("zone", Vec3(0.0f), Vec3(1.0f), true);
    // The zone hears each of the three colliders, while the bus hears the zone once for its whole
    // body. Front and rear merely touch the zone's faces at z = 0.5 and -0.5, and that already
    // counts as entering.
    EXPECT_EQ(step_world(), (std::vector<std::string>{"door sensor enter zone", "zone enter front",
                                                      "zone enter rear", "zone enter door sensor",
                                                      "bus enter zone"}));
}

TEST_F(PhysicsTest, TurnedStopZoneCountsItsShapeNotItsBounds) {
    SceneObject& zone = make_box("zone", Vec3(0.0f), {2.0f, 2.0f, 2.0f}, true);
    zone.set_euler_deg({0.0f, 45.0f, 0.0f});  // a diamond reaching 1.41 m along x and z
    // The diamond holds points where |x| + |z| is below 1.41. The car's nearest corner is at 0.8,
    // 0.8, which adds up to 1.6 and lies outside, though each coordinate is within the bounds.
    SceneObject& car = make_box("car", {0.9f, 0.0f, 0.9f}, Vec3(0.2f));
    make_kinematic(car);
    EXPECT_EQ(step_world(), std::vector<std::string>{}) << "inside the zone's bounds, outside the zone";
    // Now the nearest corner is at 0.4, 0.4, and a sum of 0.8 is well inside the diamond.
    car.set_position({0.5f, 0.0f, 0.5f});
    EXPECT_EQ(step_world(), (std::vector<std::string>{"zone enter car", "car enter zone"}));
}

TEST_F(PhysicsTest, SwitchedOffColliderEndsItsPairs) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> switch_off;
        std::vector<std::string> expected;
    };
    // The zone hears a leave when the car is switched off or hidden but nothing when it is
    // destroyed, and the holder hears nothing in any of the cases.
    const Case cases[] = {
        {"disabled", [](SceneObject& car) { car.get<Collider>()->set_enabled(false); }, {"zone leave car"}},
        {"hidden", [](SceneObject& car) { car.hide(); }, {"zone leave car"}},
        {"parent hidden", [](SceneObject& car) { car.parent()->hide(); }, {"zone leave car"}},
        {"destroyed", [](SceneObject& car) { car.destroy(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        SceneObject& zone = make_box("zone", Vec3(0.0f), Vec3(4.0f), true);
        zone.add<PhysicsListener>();
        SceneObject& holder = engine.create("holder");
        // The body sits on the holder and the collider on its child, so the enter is heard by the
        // holder, not by the car.
        make_kinematic(holder);
        holder.add<PhysicsListener>();
        make_box("car", Vec3(0.0f), Vec3(1.0f), false, &holder);
        // Frames of one physics step each, so the switch-off is seen before the frame ends.
        step_frames(engine, 3, Time::kPhysicsStep);
        ASSERT_EQ(without_stays(g_heard), (std::vector<std::string>{"zone enter car", "holder enter zone"}));
        // Drops the enter lines, so that what is compared next comes from the switch-off alone.
        g_heard.clear();
        c.switch_off(*holder.child("car"));
        // Several steps, to catch a leave that is sent again or a pair that comes back.
        step_frames(engine, 5, Time::kPhysicsStep);
        EXPECT_EQ(g_heard, c.expected) << "one leave at most, to the far side only, then nothing";
        zone.destroy();
        holder.destroy();
        step_frames(engine, 1);
    }
}

TEST_F(PhysicsTest, ReenabledColliderEntersAgain) {
    SceneObject& zone = make_box("zone", Vec3(0.0f), Vec3(4.0f), true);
    zone.add<PhysicsListener>();
    SceneObject& car_object = make_box("car", Vec3(0.0f), Vec3(1.0f));
    make_kinematic(car_object);
    Collider& car = *car_object.get<Collider>();
    // Frames run after each change so that the world steps with the collider on, then off, then
    // on; two changes in a row would give no step in between to end the pair.
    step_frames(engine, 3);
    car.set_enabled(false);
    step_frames(engine, 3);
    car.set_enabled(true);
    step_frames(engine, 3);
    EXPECT_EQ(without_stays(g_heard),
              (std::vector<std::string>{"zone enter car", "zone leave car", "zone enter car"}));
}

TEST_F(PhysicsTest, ContactStartNamesTheColliderOfTheBodyThatTouched) {
    struct Case {
        const char* name;
        bool block_is_body;
    };
    for (const Case& c : {Case{"static block", false}, Case{"block on a body", true}}) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        SceneObject& block = engine.create("block");
        block.set_position({0.0f, 0.0f, -1.0f});
        // The block is 10000 times heavier than the bus, so it hardly moves and this case plays
        // out like the static one.
        if (c.block_is_body) make_body(block, 1e6f, false);
        make_box("block part", block.position(), Vec3(1.0f), false, &block).add<PhysicsListener>();
        SceneObject& bus = make_two_part_body("bus", {0.0f, 3.0f, 0.0f}, 100.0f, false);
        // The lower faces of the bus start 2 m above the block's top, so at 5 m/s contact comes
        // after about 0.4 s.
        bus.get<RigidBody>()->set_velocity({0.0f, -5.0f, 0.0f});
        step_seconds(engine, 1.0f);
        // The block lies under the rear part, and front passes beside it. The line must name the
        // collider that touched, not the bus that carries the body.
        EXPECT_EQ(without_stays(g_heard), std::vector<std::string>{"block part collision rear"});
        block.destroy();
        bus.destroy();
        step_frames(engine, 1);
    }
}

TEST_F(PhysicsTest, DisablingAPartOfABodyLetsItSettleOnTheRest) {
    make_ground();
    SceneObject& cart = engine.create("cart");
    cart.set_position({0.0f, 2.0f, 0.0f});
    make_body(cart, 50.0f);
    make_box("base", {0.0f, 2.0f, 0.0f}, Vec3(1.0f), false, &cart);
    SceneObject& skid = make_box("skid", {0.0f, 1.0f, 0.0f}, Vec3(1.0f), false, &cart);
    step_seconds(engine, 3.0f);
    // The skid hangs 1 m below the cart's origin and rests with its centre at 0.5, which holds the
    // origin at 1.5.
    EXPECT_NEAR(cart.position().y, 1.5f, 0.03f);
    // The cart has been at rest for a while and must notice that its support is gone; it then
    // lands on the base, whose centre is the cart's origin, at 0.5.
    skid.get<Collider>()->set_enabled(false);
    step_seconds(engine, 2.0f);
    EXPECT_NEAR(cart.position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, RaycastFindsTheClosestActiveSolidCollider) {
    SceneObject& ground = make_ground();
    SceneObject& box = make_box("box", {0.0f, 2.0f, 0.0f}, Vec3(1.0f));
    RigidBody& body = make_body(box, 1.0f, false);
    make_box("zone", {0.0f, 6.0f, 0.0f}, Vec3(2.0f), true);
    Collider& off = *make_box("off", {0.0f, 8.0f, 0.0f}, Vec3(2.0f)).get<Collider>();
    engine.step(Time::kPhysicsStep);
    // Its top is at y = 9, directly under the ray's start, so it would be hit after 1 m if the ray
    // went by the world's last step alone.
    off.set_enabled(false);  // since the last step: the world still holds it
    struct Case {
        const char* name;
        const RigidBody* ignored;
        float distance_m;
        const SceneObject* hit;
    };
    // From y = 10 the box top at 2.5 is 7.5 m away and the ground 10 m. The trigger zone with its
    // top at 7 lies in between and must not stop the ray.
    const Case cases[] = {{"body in the way", nullptr, 7.5f, &box}, {"body ignored", &body, 10.0f, &ground}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction has length 2 on purpose: the distance still has to come back in metres,
        // not in multiples of the vector given.
        const auto hit = engine.physics().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 100.0f, c.ignored);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance_m, 1e-3f);
        EXPECT_NEAR(hit->point.y, 10.0f - c.distance_m, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(&hit->collider->object(), c.hit);
    }
    // A reach of 5 m ends at y = 5, above the box top at 2.5, so the range limit is what makes
    // this miss.
    EXPECT_FALSE(engine.physics().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f));
    EXPECT_FALSE(engine.physics().raycast({0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 100.0f));
}

// A look ahead for traffic: only a body met first counts, so one behind a wall is hidden, and the
// bounds it skips rays by are the world's as the last step left it, like the rays themselves.
TEST_F(PhysicsTest, RaycastToBodyAnswersOnlyForABodyMetFirst) {
    make_ground();
    SceneObject& car = make_box("car", {0.0f, 1.0f, 10.0f}, Vec3(2.0f));
    RigidBody& car_body = make_kinematic(car);
    make_kinematic(make_box("hidden car", {5.0f, 1.0f, 10.0f}, Vec3(2.0f)));
    make_box("wall", {5.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 0.5f});
    make_box("lone post", {-5.0f, 1.0f, 5.0f}, Vec3(0.5f));
    engine.step(Time::kPhysicsStep);
    const Vec3 ahead{0.0f, 0.0f, 1.0f};
    const auto to_body = [&](float x, const RigidBody* ignored = nullptr) {
        // The rays start at z = 0, 1 m up, and look 20 m ahead, so x alone picks what stands in
        // the way.
        return engine.physics().raycast_to_body({x, 1.0f, 0.0f}, ahead, 20.0f, ignored);
    };
    const auto first = to_body(0.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(&first->collider->object(), &car);
    // The car is 2 m long and centred at z = 10, so its near face is at 9.
    EXPECT_NEAR(first->distance, 9.0f, 1e-3f);
    EXPECT_FALSE(to_body(5.0f)) << "the wall stands before the car behind it";
    EXPECT_TRUE(engine.physics().raycast({-5.0f, 1.0f, 0.0f}, ahead, 20.0f)) << "a post is in the way";
    EXPECT_FALSE(to_body(-5.0f)) << "but it is no body";
    EXPECT_FALSE(to_body(0.0f, &car_body));
    EXPECT_FALSE(to_body(-20.0f)) << "empty road";

    car.set_position({0.0f, 1.0f, 40.0f});  // since the last step: rays still meet it where it stood
    make_kinematic(make_box("newcomer", {-20.0f, 1.0f, 10.0f}, Vec3(2.0f)));
    ASSERT_TRUE(to_body(0.0f));
    EXPECT_NEAR(to_body(0.0f)->distance, 9.0f, 1e-3f);
    EXPECT_FALSE(to_body(-20.0f)) << "a body shown since counts from the next step";
    engine.step(Time::kPhysicsStep);
    // The near face is now at z = 39, beyond the 20 m reach.
    EXPECT_FALSE(to_body(0.0f)) << "moved out of reach";
    ASSERT_TRUE(to_body(-20.0f));
    EXPECT_EQ(to_body(-20.0f)->collider->object().name(), "newcomer");
}

// A level's ground is one long slab; wheel rays down onto it must land on its top face to the
// millimetre wherever they fall, or the suspension shakes. Static and on a kinematic body, level
// and turned.
// Static colliders that stood still for a while are skipped by the step until something about
// them changes; every kind of change must still reach the world at the next step.
TEST_F(PhysicsTest, ASettledStaticColliderSeesEveryChangeAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& holder, Collider& block)> change;
        float expected_top_m;  // where a ray down through the block's old spot stops; 0: nothing there
    };
    // The block is 2 m high around y = 1, so its top starts at 2. A height of 4 puts the top at 1
    // + 2 = 3, and a centre raised by 1 puts it at 2 + 1 = 3.
    const Case cases[] = {
        {"holder moved away", [](SceneObject& holder, Collider&) { holder.set_position({20.0f, 0.0f, 0.0f}); }, 0.0f},
        {"made taller", [](SceneObject&, Collider& block) { block.size.y = 4.0f; }, 3.0f},
        {"centre raised", [](SceneObject&, Collider& block) { block.centre.y = 1.0f; }, 3.0f},
        {"switched off", [](SceneObject&, Collider& block) { block.set_enabled(false); }, 0.0f},
        {"holder hidden", [](SceneObject& holder, Collider&) { holder.hide(); }, 0.0f},
        {"made a trigger", [](SceneObject&, Collider& block) { block.is_trigger = true; }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& holder = engine.create("holder");
        Collider& block = *make_box("block", {0.0f, 1.0f, 0.0f}, Vec3(2.0f), false, &holder).get<Collider>();
        // Lets the block stand unchanged long enough to count as settled, which is the state the
        // change has to break out of.
        for (int step = 0; step < 10; ++step) step_world();
        const auto before = engine.physics().raycast({0.0f, 10.0f, 0.0f}, -kUp, 20.0f);
        ASSERT_TRUE(before);
        EXPECT_NEAR(before->point.y, 2.0f, 1e-3f);
        c.change(holder, block);
        // Exactly one step, because a change that arrives a step late must fail.
        step_world();
        const auto after = engine.physics().raycast({0.0f, 10.0f, 0.0f}, -kUp, 20.0f);
        // Zero can stand for a miss because this test builds no ground, so nothing else is there
        // for the ray to meet.
        EXPECT_EQ(bool(after), c.expected_top_m != 0.0f);
        if (after) {
            EXPECT_NEAR(after->point.y, c.expected_top_m, 1e-3f);
        }
        holder.destroy();
        step_frames(engine, 1);
    }
}

// A settled static trigger carried onto a body by its parent still hears the body.
TEST_F(PhysicsTest, ASettledStaticTriggerMovedOntoABodyEntersIt) {
    SceneObject& car = make_box("car", Vec3(0.0f), Vec3(1.0f));
    make_kinematic(car);
    SceneObject& holder = engine.create("holder");
    make_box("zone", {0.0f, 0.0f, 10.0f}, Vec3(2.0f), true, &holder);
    for (int step = 0; step < 10; ++step) EXPECT_TRUE(without_stays(step_world()).empty());
    // Moves the parent by -10, which brings the zone from z = 10 onto the car at 0 while its place
    // relative to the parent stays the same.
    holder.set_position({0.0f, 0.0f, -10.0f});
    EXPECT_EQ(step_world(), (std::vector<std::string>{"zone enter car", "car enter zone"}));
}

TEST_F(PhysicsTest, RaycastOntoAVastSlabHitsItsTopFaceExactly) {
    struct Case {
        const char* name;
        bool on_body;
        float yaw_deg;
    };
    const Case cases[] = {{"static", false, 0.0f}, {"static, turned", false, 30.0f},
                          {"on a kinematic body", true, 0.0f}, {"on a kinematic body, turned", true, -65.0f}};
    // The slab reaches 200 m along x and 3000 m along z. The points range from its middle to 1 m
    // inside its edges, and from 0.31 m to 50 m above it.
    const Vec3 from_points[] = {{0.0f, 1.2f, 0.0f},       {150.0f, 0.85f, 2400.0f}, {-190.0f, 3.0f, -2900.0f},
                                {73.4f, 0.31f, -1234.5f}, {199.0f, 0.9f, 2999.0f},  {-0.37f, 50.0f, 17.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& ground = make_box("ground", {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 6000.0f});
        ground.set_euler_deg({0.0f, c.yaw_deg, 0.0f});
        if (c.on_body) make_body(ground, 1.0f).set_kinematic(true);
        engine.step(Time::kPhysicsStep);
        // Taken by value, because the point is overwritten with its turned position below.
        for (Vec3 from : from_points) {
            SCOPED_TRACE(from.x);
            // The same spot on the slab whichever way it is turned.
            from = ground.rotation() * Vec3(from.x, 0.0f, from.z) + Vec3(0.0f, from.y, 0.0f);
            const auto hit = engine.physics().raycast(from, -kUp, 60.0f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(&hit->collider->object(), &ground);
            // The top face is at y = 0, so the distance must equal the starting height, to within
            // a millimetre even 3 km from the centre.
            EXPECT_NEAR(hit->distance, from.y, 1e-3f);
            EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
            EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
        }
        ground.destroy();
        step_frames(engine, 1);
    }
}

// Boxes tumble off a ramp into each other and a kinematic sweeper; every placement is recorded.
std::vector<Vec3> run_pile_up() {
    // Each run gets an engine of its own, so nothing left over from the first can steer the
    // second.
    Engine engine;
    SceneObject& ramp = engine.create("ramp");
    ramp.set_euler_deg({20.0f, 0.0f, 0.0f});
    ramp.add<Collider>().size = {10.0f, 1.0f, 30.0f};
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 8; ++i) {
        SceneObject& box = engine.create("box");
        // Uneven offsets, turns and masses make the boxes meet at odd angles, where a difference
        // in the order of solving would soon show in the positions.
        box.set_position({0.3f * i, 3.0f + 1.2f * i, 0.5f * i});
        box.set_euler_deg({7.0f * i, 11.0f * i, 0.0f});
        box.add<Collider>();
        box.add<RigidBody>().mass_kg = 5.0f + i;
        boxes.push_back(&box);
    }
    SceneObject& sweeper = engine.create("sweeper");
    sweeper.add<Collider>().size = {12.0f, 2.0f, 1.0f};
    sweeper.add<RigidBody>().set_kinematic(true);
    std::vector<Vec3> placements;
    for (int frame = 0; frame < 240; ++frame) {
        // Moves 0.06 m a frame, from z = -12 to about 2.3, sweeping through the pile as it comes
        // off the ramp.
        sweeper.set_position({0.0f, 1.0f, -12.0f + 0.06f * frame});
        // A frame is shorter than the 0.02 s physics step, so the 240 frames cover about 200
        // steps, and how time carries over between frames has to repeat as well.
        engine.step(1.0f / 60.0f);
        for (SceneObject* box : boxes) placements.push_back(box->position());
    }
    return placements;
}

TEST(PhysicsRepeatability, SameInputsGiveTheSamePlacements) {
    const std::vector<Vec3> first = run_pile_up();
    const std::vector<Vec3> second = run_pile_up();
    // Compares 8 boxes over 240 frames, 1920 positions, with exact equality: a near match is not
    // enough for a run to be repeated from its inputs.
    EXPECT_EQ(first, second);
}

}  // namespace
