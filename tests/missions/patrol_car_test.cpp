// Level 7's patrol car, coming the other way through the junction: it obeys the stop zones, so it
// waits at its red light with the bus nowhere near, and drives on at green.
#include "missions/traffic_light.h"
#include "missions/traffic_stop.h"
#include "platform/path_mover.h"
#include "tests/flow/level1_fixture.h"

namespace {

TEST_F(Level1Test, TheFlaggablePatrolCarWaitsAtItsRedLightAndDrivesOnAtGreen) {
    start_level(6);
    confirm_objective();
    SceneObject* patrol = nullptr;
    for (TrafficStop* stop : engine.find_all<TrafficStop>())
        if (stop->object().name() == "TrafficCar 1") patrol = &stop->object();
    ASSERT_NE(patrol, nullptr) << "a flaggable car among the traffic";
    const Vec3 junction = engine.find_first<TrafficLight>()->object().position();
    SceneObject& bus = *object(names::kCars).child(0);
    int waited_at_red = 0, drove_on = 0;
    bool was_waiting = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        step_frames(engine, 1, kDt_s);
        const bool waiting = patrol->get<PathMover>()->waiting;
        const bool bus_far = flat_distance(bus.position(), patrol->position()) > 40.0f;
        const bool near_junction = flat_distance(patrol->position(), junction) < 30.0f;
        if (waiting && bus_far && near_junction) ++waited_at_red;
        if (was_waiting && !waiting && bus_far) ++drove_on;
        was_waiting = waiting;
    }
    EXPECT_GT(waited_at_red, 60) << "it stood at the junction for a second or more, the bus far away";
    EXPECT_GT(drove_on, 0) << "and drove on again";
}

}  // namespace
