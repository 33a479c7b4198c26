// The five buses as content builds them, and the chosen one driving in the gameplay scene.
#include <gtest/gtest.h>

#include "content/buses.h"
#include "game/game_keys.h"
#include "platform/autopilot.h"
#include "tests/support/test_support.h"
#include "vehicle/vehicle_manager_script.h"

namespace {

// Builds buses in bare engines and inspects their parts, then drives two of them in the real
// gameplay scene. The driveable build is checked for every bus number, each in a fresh engine so
// that no bus can touch another. The showcase build and the number lookup are checked without
// running a frame. The last test goes the whole way: stored keys choose the bus, the scene shows
// it, the autopilot moves it, and the stored speed is read back as the gauge would read it.
TEST(BusesTest, DriveableBusCarriesABodyTaggedCollidersAWheelPerCornerAndTheKit) {
    for (int number = 1; number <= kBusCount; ++number) {
        SCOPED_TRACE("bus " + std::to_string(number));
        Engine engine;
        SceneObject& bus = build_driveable_bus(engine, nullptr, number);
        const RigidBody* body = bus.get<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->mass_kg, 10000.0f);
        EXPECT_LE(body->mass_kg, 14000.0f);
        std::vector<std::string> collider_tags;
        int wheels = 0;
        for (SceneObject* part : bus.children()) {
            if (const Collider* collider = part->get<Collider>()) {
                EXPECT_EQ(collider->attached_body(), body);
                EXPECT_EQ(collider->is_trigger, part->tag() == "challan") << "only the ticket probe is a trigger";
                collider_tags.push_back(part->tag());
            }
            if (const Visual* visual = part->get<Visual>(); visual && visual->shape == Shape::wheel) ++wheels;
        }
        EXPECT_EQ(collider_tags, (std::vector<std::string>{"Player", "sitcar", "challan"}));
        EXPECT_EQ(wheels, 4);
        EXPECT_EQ(bus.get<VehicleController>()->wheels.size(), 4u);
        EXPECT_NE(bus.get<Autopilot>(), nullptr);
    }
}

TEST(BusesTest, ShowcaseBusIsVisualsOnly) {
    Engine engine;
    SceneObject& bus = build_showcase_bus(engine, nullptr, 4);
    EXPECT_EQ(bus.get_in_children<Collider>(), nullptr);
    EXPECT_EQ(bus.get_in_children<RigidBody>(), nullptr);
    EXPECT_EQ(bus.get_in_children<VehicleController>(), nullptr);
    EXPECT_NE(bus.get_in_children<Visual>(), nullptr);
}

TEST(BusesTest, BusNumberNamingNoBusGivesBus1WithOneErrorLine) {
    LogCapture log;
    // Addresses are compared, so the fallback has to be the very same spec object and not an equal
    // copy. 0 and 6 lie just outside the valid 1 to 5 and log one error each; the two lookups of
    // bus 1 must add none.
    EXPECT_EQ(&bus_spec(0), &bus_spec(1));
    EXPECT_EQ(&bus_spec(6), &bus_spec(1));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_NE(&bus_spec(5), &bus_spec(1));
}

// The gameplay scene with its real first level: the chosen bus is the one shown and followed,
// the autopilot drives it off along the level's route, and the gauge's key follows its speed.
TEST(BusesTest, ChosenBusDrivesOffInTheGameplaySceneOnAutopilot) {
    for (int number : {2, 5}) {
        SCOPED_TRACE("bus " + std::to_string(number));
        LogCapture log;
        Engine engine;
        engine.store().set_int(keys::kCurrentLevel, 0);
        // The choice has to be stored before the first frames run, because the vehicle manager
        // picks the bus then.
        engine.store().set_int(keys::kSelectedBus, number);
        engine.load_scene_now(scenes::kLevel1);
        step_frames(engine, 2);
        SceneObject* bus = VehicleManagerScript::SelectedCar.object();
        ASSERT_NE(bus, nullptr);
        EXPECT_EQ(bus->name(), "Bus " + std::to_string(number));
        EXPECT_EQ(engine.find_first<ChaseCamera>()->target.object(), bus);
        const Vec3 start = bus->position();
        engine.services().autopilot_on = true;
        float fastest_kmh = 0.0f;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            engine.step(1.0f / 60.0f);
            // The stored speed is signed, so the running maximum counts forward motion only.
            // Passing 25 here takes a stored value above about 8.3.
            fastest_kmh = std::max(fastest_kmh, engine.store().get_float(keys::kBusSpeed, 0.0f) * 3.0f);
        }
        EXPECT_GT(distance(bus->position(), start), 30.0f);
        // An up.y of 0.98 is a lean of about 11 degrees, so a bus that tipped over on the way
        // fails.
        EXPECT_GT(bus->up().y, 0.98f);
        EXPECT_GT(fastest_kmh, 25.0f);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
}

}  // namespace
