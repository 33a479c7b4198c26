// "swing_barrier": a striped barrier arm beside the road, swinging out and back from along the
// kerb, away from the road (it never reaches into the carriageway).
//   angle_deg = 70     how far it swings out, 10..170
//   speed = 1          the swing's pace: 20 x speed degrees per second, 0..5
#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "effects/rotating_panel.h"

namespace {
constexpr float kArm_m = 5.0f;
constexpr Colour kPost{0.3f, 0.3f, 0.32f, 1.0f};
constexpr Colour kRed{0.85f, 0.12f, 0.1f, 1.0f};
constexpr Colour kWhite{0.95f, 0.95f, 0.95f, 1.0f};

PiecePlan parse_swing_barrier(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const float angle_deg = settings.number("angle_deg", 70.0f, 10.0f, 170.0f);
    const float speed = settings.number("speed", 1.0f, 0.0f, 5.0f);
    const bool on_left = side_of_road(road, site) < 0.0f;
    return {[angle_deg, speed, on_left](PieceContext& ctx) {
                SceneObject& root = piece_root(ctx, "SwingBarrier");
                visual_part(ctx.engine, root, "Post", Shape::box, {0, 0.6f, 0}, {0.4f, 1.2f, 0.4f}, kPost);
                // Turning the hinge's +y by a positive angle swings +z toward +x, the hinge's
                // outside: on the left of the road the hinge faces back along it.
                SceneObject& mount = ctx.engine.create("Mount", &root);
                mount.set_local_euler_deg({0.0f, on_left ? 180.0f : 0.0f, 0.0f});
                SceneObject& arm = ctx.engine.create("Arm", &mount);
                arm.set_local_position({0, 1.0f, 0});
                for (int i = 0; i < 5; ++i)
                    visual_part(ctx.engine, arm, "Stripe", Shape::box, {0, 0, (float(i) + 0.5f) * kArm_m / 5.0f},
                                {0.15f, 0.2f, kArm_m / 5.0f}, i % 2 == 0 ? kRed : kWhite);
                auto& panel = arm.add<RotatingPanel>();
                panel.direction = speed;
                panel.angle = angle_deg;
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("swing_barrier", parse_swing_barrier);
