// The camera props a level places, in the real gameplay scene with the real bus: the post's
// camera turns to follow the bus, and the drone keeps its place beside the bus.
#include "tests/courses/course_fixture.h"

namespace {

class CameraPropTest : public CourseTest {};

TEST_F(CameraPropTest, ThePostsCameraTurnsToFollowTheBus) {
    build_piece("camera_post", "", 60.0f, 9.0f);
    SceneObject& head = object("CameraHead");
    for (const Vec3 bus_at : {road_.lane_point(30.0f), road_.lane_point(100.0f)}) {
        park_bus(bus_at);
        run_s(2.0f);
        const Vec3 to_bus = bus().position() - head.position();
        EXPECT_GT(glm::dot(head.forward(), normalised(to_bus)), 0.99f) << "its lens looks at the bus";
    }
}

TEST_F(CameraPropTest, TheDroneFliesAlongAtItsPlaceBesideTheBusWithoutTurning) {
    build_piece("camera_drone", "height_m = 8", 20.0f, -6.0f);
    SceneObject& drone = object("CameraDrone");
    const Vec3 offset = drone.position() - bus().position();
    const Quat rotation = drone.rotation();
    EXPECT_NEAR(offset.y, 8.0f, 1.0f) << "above the road";
    park_bus(road_.lane_point(150.0f));
    run_s(0.5f);
    expect_near(drone.position() - bus().position(), offset, 1e-3f);
    EXPECT_EQ(drone.rotation(), rotation);
}

}  // namespace
