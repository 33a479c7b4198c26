// A bus standing just past a course's gate keeps its view: the chase camera, a few metres behind
// and above the bus, is never inside the gate's banner (which would fill the screen with its
// colour while the bus stands there, as after a reset beside a gate).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle_kit.h"
#include "tests/flow/level1_fixture.h"

namespace {
constexpr float kNearPlane_m = 0.3f;  // what the camera sees of a box this close is the box

bool is_inside(const SceneObject& part, Vec3 world_point) {
    const Visual* visual = part.get<Visual>();
    if (!visual) return false;
    const Vec3 local = part.inverse_transform_point(world_point) - visual->offset;
    const Vec3 half = visual->size * 0.5f + Vec3(kNearPlane_m);
    return std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
}

class ArchView : public Level1Test, public ::testing::WithParamInterface<int> {};

TEST_P(ArchView, TheChaseCameraStaysOutOfTheFirstGatesBannerBehindAStandingBus) {
    start_level(GetParam());
    confirm_objective();
    const SceneObject& gate = object("Checkpoint 1");
    const SceneObject* banner = gate.child("Banner");
    ASSERT_NE(banner, nullptr);
    const ChaseCamera* camera = engine.find_first<ChaseCamera>();
    ASSERT_NE(camera, nullptr);
    SceneObject& bus = object("Bus 1");
    for (float past_m = 6.0f; past_m <= 22.0f; past_m += 2.0f) {
        bus.set_position(gate.position() + gate.forward() * past_m + Vec3(0.0f, 0.3f, 0.0f));
        bus.set_rotation(gate.rotation());
        run_s(2.5f);
        EXPECT_FALSE(is_inside(*banner, camera->object().position()))
            << "the bus stands " << past_m << " m past the gate; the camera is at height "
            << camera->object().position().y << " m";
    }
}

// Every shipped level with a checkpoint course.
INSTANTIATE_TEST_SUITE_P(ShippedCourses, ArchView, ::testing::Values(3, 7, 9),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });
}  // namespace
