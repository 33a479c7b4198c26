// "camera_post": a camera on a post beside the road that turns to follow the driven bus (the
// look-at rig, gradual by default), so the player sees it swing round as they come past.
//   smooth = true      turn gradually (false: at once)
//   damping = 6        turn rate factor of the gradual turn, per second, 0.5..30
#include "content/course_kit.h"
#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "platform/engine.h"
#include "vehicle/camera_angle_script.h"
#include "vehicle/smoothcamera.h"

namespace {
constexpr float kPostHeight_m = 3.6f;
constexpr Colour kPost{0.3f, 0.3f, 0.33f, 1.0f};

PiecePlan parse_camera_post(PieceSettings& settings, const PieceSite&, const Road&) {
    const bool smooth = settings.flag("smooth", true);
    const float damping = settings.number("damping", 6.0f, 0.5f, 30.0f);
    return {[smooth, damping](PieceContext& ctx) {
                SceneObject& post = piece_root(ctx, "CameraPost");
                visual_part(ctx.engine, post, "Post", Shape::cylinder, {0, kPostHeight_m * 0.5f, 0},
                            {0.18f, kPostHeight_m, 0.18f}, kPost);
                SceneObject& head = ctx.engine.create("CameraHead", &post);
                head.set_local_position({0, kPostHeight_m + 0.3f, 0});
                build_camera_body(ctx.engine, head, 1.0f);
                head.add<CameraAngleScript>();  // the head is the camera's angle
                auto& rig = head.add<smoothcamera>();
                if (SceneObject* bus = ctx.driven_bus()) rig.target = *bus;
                rig.smooth = smooth;
                rig.damping = damping;
            },
            0.0f, false};
}

}  // namespace

BUSDRIVE_REGISTER_PIECE("camera_post", parse_camera_post);
