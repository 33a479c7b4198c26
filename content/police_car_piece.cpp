// "police_car": a parked police car with its light bar blinking, solid, logging each bump.
//   lit = true    whether the light bar is on
#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "effects/collision_detection.h"
#include "platform/physics.h"

namespace {
constexpr Vec3 kBody_m{1.9f, 1.0f, 4.6f};
constexpr Colour kWhite{0.94f, 0.95f, 0.96f, 1.0f};
constexpr Colour kNavy{0.08f, 0.12f, 0.3f, 1.0f};
constexpr Colour kGlass{0.12f, 0.16f, 0.22f, 1.0f};
constexpr Colour kTyre{0.1f, 0.1f, 0.1f, 1.0f};

// Boxes are placed by their middles and stack from the ground up: the body spans 0.25 to 1.25 m
// (0.75 ± 0.5), the cabin 1.25 to 1.85 m, and the roof ends at 1.90 m, just under the light bar at
// 1.99 m. Raising one part means raising those above it.
void build_car_body(Engine& engine, SceneObject& car) {
    visual_part(engine, car, "Body", Shape::box, {0, 0.75f, 0}, kBody_m, kWhite);
    // 3 cm wider than the body, so the panel stands 1.5 cm proud on both sides instead of sharing
    // a face with it and flickering.
    visual_part(engine, car, "Doors", Shape::box, {0, 0.7f, 0.1f}, {kBody_m.x + 0.03f, 0.5f, 2.2f}, kNavy);
    visual_part(engine, car, "Cabin", Shape::box, {0, 1.55f, -0.3f}, {1.7f, 0.6f, 2.4f}, kGlass);
    visual_part(engine, car, "Roof", Shape::box, {0, 1.87f, -0.3f}, {1.72f, 0.06f, 2.3f}, kWhite);
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.45f, 1.45f})
            visual_part(engine, car, "Wheel", Shape::wheel, {x, 0.36f, z}, {0.28f, 0.72f, 0.72f}, kTyre);
}

PiecePlan parse_police_car(PieceSettings& settings, const PieceSite&, const Road&) {
    // Read while parsing and captured by value, so the build step does not depend on the settings
    // still existing.
    const bool lit = settings.flag("lit", true);
    return {[lit](PieceContext& ctx) {
                SceneObject& car = piece_root(ctx, "PoliceCar");
                build_car_body(ctx.engine, car);
                auto& shell = car.add<Collider>();
                // Spans 0.15 to 1.75 m in height, so the roof and light bar rise above it.
                shell.size = {kBody_m.x, 1.6f, kBody_m.z};
                shell.centre = {0, 0.95f, 0};
                car.add<CollisionDetection>();
                const PoliceLightBar bar = build_police_light_bar(ctx.engine, car, {0, 1.99f, -0.3f}, 1.2f);
                bar.lamps->set_shown(lit);
                ctx.keep_clear(ctx.site.position, 7.0f);  // no tree hides its lights
            },
            5.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("police_car", parse_police_car);
