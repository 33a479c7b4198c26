// "camera_drone": a camera drone hovering over the road that keeps the place it had beside the
// bus when the level started (the offset rig), so it flies along with the bus wherever it goes,
// never turning.
//   height_m = 9       how high above the road, 3..30
#include "content/course_kit.h"
#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "platform/engine.h"
#include "vehicle/cameracontroller.h"
#include "vehicle/off_round_angle.h"

namespace {
constexpr Colour kDroneBody{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Colour kRotor{0.12f, 0.12f, 0.14f, 1.0f};

PiecePlan parse_camera_drone(PieceSettings& settings, const PieceSite&, const Road&) {
    const float height_m = settings.number("height_m", 9.0f, 3.0f, 30.0f);
    return {[height_m](PieceContext& ctx) {
                SceneObject& drone = piece_root(ctx, "CameraDrone");
                drone.set_local_position(drone.local_position() + Vec3(0.0f, height_m, 0.0f));
                visual_part(ctx.engine, drone, "DroneBody", Shape::box, {0, 0, 0}, {0.9f, 0.3f, 0.9f}, kDroneBody);
                for (float x : {-0.75f, 0.75f})
                    for (float z : {-0.75f, 0.75f})
                        visual_part(ctx.engine, drone, "Rotor", Shape::cylinder, {x, 0.2f, z}, {0.8f, 0.04f, 0.8f}, kRotor);
                SceneObject& gimbal = ctx.engine.create("DroneCamera", &drone);
                gimbal.set_local_position({0, -0.35f, 0});
                gimbal.set_local_euler_deg({35.0f, 0.0f, 0.0f});  // looking down at the road ahead
                build_camera_body(ctx.engine, gimbal, 0.6f);
                drone.add<OffRoundAngle>();  // the drone films from beside the bus, off its own angle
                auto& rig = drone.add<Cameracontroller>();
                if (SceneObject* bus = ctx.driven_bus()) rig.player = *bus;
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("camera_drone", parse_camera_drone);
