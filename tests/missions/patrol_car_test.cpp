// A flaggable car of oncoming traffic obeys the stop zones: it waits at its red light with the bus
// nowhere near, and drives on at green. (Level 7 has one, a patrol car.)
#include "missions/traffic_light.h"
#include "missions/traffic_stop.h"
#include "platform/path_mover.h"
#include "tests/courses/course_fixture.h"

namespace {

class FlaggableTrafficTest : public CourseTest {};

TEST_F(FlaggableTrafficTest, WaitsAtItsRedLightAndDrivesOnAtGreen) {
    build_piece("traffic_light", "crossing = false", 100.0f);
    build_piece("traffic", "cars = 1\nmodel = \"police\"\nflaggable = true\nto_m = 190.0", 20.0f, 0.0f);
    TrafficStop* stop = engine.find_first<TrafficStop>();
    ASSERT_NE(stop, nullptr) << "the car can be flagged down";
    SceneObject& car = stop->object();
    const TrafficLight& light = *engine.find_first<TrafficLight>();
    const Vec3 junction = light.object().position();
    int waited_at_red = 0, drove_on_at_green = 0;
    bool was_waiting = false;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        step_frames(engine, 1, kDt_s);
        const bool waiting = car.get<PathMover>()->waiting;
        if (waiting && flat_distance(car.position(), junction) < 25.0f) ++waited_at_red;
        if (was_waiting && !waiting) ++drove_on_at_green;
        was_waiting = waiting;
    }
    EXPECT_GT(flat_distance(bus().position(), junction), 100.0f) << "the bus is nowhere near";
    EXPECT_GT(waited_at_red, 60) << "it stood at the junction for a second or more";
    EXPECT_GT(drove_on_at_green, 0) << "and drove on again";
}

}  // namespace
