// "windmill": a tower with four sails turning, facing the road.
//   speed_deg = 60     sail turn rate in degrees per second, -360..360
//   height_m = 9       tower height, 4..20
#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "effects/rotate.h"
#include "platform/physics.h"

namespace {
constexpr Colour kTower{0.85f, 0.82f, 0.75f, 1.0f};
constexpr Colour kSail{0.95f, 0.95f, 0.92f, 1.0f};
constexpr Colour kHub{0.3f, 0.2f, 0.15f, 1.0f};

PiecePlan parse_windmill(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const float speed_deg = settings.number("speed_deg", 60.0f, -360.0f, 360.0f);
    const float height_m = settings.number("height_m", 9.0f, 4.0f, 20.0f);
    const float side = side_of_road(road, site);
    // The settings are captured by value because this builder is returned and outlives the locals
    // it reads.
    return {[speed_deg, height_m, side](PieceContext& ctx) {
                SceneObject& tower = piece_root(ctx, "Windmill");
                visual_part(ctx.engine, tower, "Tower", Shape::cylinder, {0, height_m * 0.5f, 0},
                            {2.4f, height_m, 2.4f}, kTower);
                auto& solid = tower.add<Collider>();
                solid.shape = ColliderShape::cylinder;
                solid.size = {2.4f, height_m, 2.4f};
                // The tower's origin is at its foot, so the collider is raised by half the height
                // to cover the same space as the visual.
                solid.centre = {0, height_m * 0.5f, 0};
                // The sails turn about the rotor's forward axis, which looks across at the road.
                SceneObject& rotor = ctx.engine.create("Rotor", &tower);
                // Moves the rotor toward the road, clear of the tower: on the right, with side at
                // 1, x is -1.4 against a tower half-width of 1.2. The turn below then points its
                // forward axis the same way, to -X on the right and +X on the left.
                rotor.set_local_position({-side * 1.4f, height_m - 0.8f, 0});
                rotor.set_local_euler_deg({0.0f, side > 0.0f ? -90.0f : 90.0f, 0.0f});
                visual_part(ctx.engine, rotor, "Hub", Shape::cylinder, {0, 0, 0}, {0.6f, 0.6f, 0.6f}, kHub);
                for (int i = 0; i < 4; ++i) {
                    SceneObject& arm = ctx.engine.create("SailArm", &rotor);
                    // Each arm is turned a further 90 degrees about the rotor's axis, so one sail
                    // shape serves all four. A sail runs from 0.3 m, the hub's edge, to 4.9 m out.
                    arm.set_local_euler_deg({0.0f, 0.0f, 90.0f * float(i)});
                    visual_part(ctx.engine, arm, "Sail", Shape::box, {0, 2.6f, 0.1f}, {0.9f, 4.6f, 0.08f}, kSail);
                }
                // Only the rotor spins; the hub and arms are its children and turn with it.
                rotor.add<rotate>().speed = speed_deg;
                ctx.keep_clear(ctx.site.position, 4.0f);
            },
            4.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("windmill", parse_windmill);
