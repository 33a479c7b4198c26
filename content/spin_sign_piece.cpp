// "spin_sign": a round sign on a post by the road, turning like a wheel to catch the eye.
//   speed_deg = 90     turn rate in degrees per second, -360..360
#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "effects/rotate.h"

namespace {
constexpr float kHeight_m = 3.2f;
constexpr Colour kPost{0.45f, 0.45f, 0.48f, 1.0f};
constexpr Colour kFace{0.95f, 0.75f, 0.1f, 1.0f};
constexpr Colour kBand{0.1f, 0.3f, 0.8f, 1.0f};

PiecePlan parse_spin_sign(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const float speed_deg = settings.number("speed_deg", 90.0f, -360.0f, 360.0f);
    const float side = side_of_road(road, site);
    return {[speed_deg, side](PieceContext& ctx) {
                SceneObject& sign = piece_root(ctx, "SpinSign");
                visual_part(ctx.engine, sign, "Post", Shape::cylinder, {0, kHeight_m * 0.5f, 0}, {0.15f, kHeight_m, 0.15f},
                            kPost);
                // The wheel turns about its forward axis, which looks across the road toward the
                // traffic coming up it.
                SceneObject& wheel = ctx.engine.create("SignWheel", &sign);
                wheel.set_local_position({-side * 0.15f, kHeight_m, 0});
                wheel.set_local_euler_deg({0.0f, side > 0.0f ? -135.0f : 135.0f, 0.0f});
                SceneObject& face = visual_part(ctx.engine, wheel, "Face", Shape::cylinder, {0, 0, 0}, {1.6f, 0.08f, 1.6f},
                                                kFace);
                face.set_local_euler_deg({90.0f, 0.0f, 0.0f});  // the disc's axis along the wheel's forward
                visual_part(ctx.engine, wheel, "Band", Shape::box, {0, 0, 0.06f}, {1.5f, 0.3f, 0.04f}, kBand);
                wheel.add<rotate>().speed = speed_deg;
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("spin_sign", parse_spin_sign);
