/*
 * Assembles small animated props and answers where a piece stands relative to the road. Each
 * builder hangs its objects under a parent from the caller and wires the script that animates them
 * to the components it drives. Flares and flame images start disabled, so nothing of them shows
 * until something enables them.
 */
#include "content/effect_kit.h"

#include "content/shape_kit.h"
#include "effects/emission_script.h"
#include "effects/flame_animation.h"
#include "effects/lens_flayer_handler_script.h"

namespace {
constexpr Colour kBarHousing{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Colour kBlue{0.15f, 0.35f, 1.0f, 1.0f};
constexpr Colour kRed{1.0f, 0.12f, 0.1f, 1.0f};

LensFlare& lamp_glow(Engine& engine, SceneObject& lamps, const char* name, Vec3 at, Colour colour) {
    SceneObject& lamp = engine.create(name, &lamps);
    lamp.set_local_position(at);
    auto& flare = lamp.add<LensFlare>();
    flare.colour = colour;
    flare.brightness = 1.6f;
    flare.enabled = false;
    return flare;
}
}  // namespace

PoliceLightBar build_police_light_bar(Engine& engine, SceneObject& parent, Vec3 at, float width_m) {
    SceneObject& bar = visual_part(engine, parent, "PoliceLightBar", Shape::box, at, {width_m, 0.18f, 0.4f}, kBarHousing);
    // On a bar 1 m wide each lens spans 0.12 to 0.48 m from the middle, leaving a gap between the
    // colours and a thin rim of housing at the ends.
    const float lens_x = width_m * 0.3f;
    // Lens covers in the lamps' colours, dimmed: the bar reads as a police light while it is off.
    visual_part(engine, bar, "BlueLens", Shape::box, {-lens_x, 0.12f, 0}, {width_m * 0.36f, 0.16f, 0.36f},
                Colour(Vec3(kBlue) * 0.6f, 1.0f), Colour(Vec3(kBlue) * 0.15f, 1.0f));
    visual_part(engine, bar, "RedLens", Shape::box, {lens_x, 0.12f, 0}, {width_m * 0.36f, 0.16f, 0.36f},
                Colour(Vec3(kRed) * 0.6f, 1.0f), Colour(Vec3(kRed) * 0.15f, 1.0f));
    return {&bar, &add_blinking_lamps(engine, bar, {-lens_x, 0.3f, 0}, {lens_x, 0.3f, 0})};
}

// The script goes on the bar and not on the lamps' object, so hiding the returned object does not
// hide the one that carries the script. The script refers to both flares, so they must live as
// long as it does. Call this once per bar, since each call adds another script and pair of lamps.
SceneObject& add_blinking_lamps(Engine& engine, SceneObject& bar, Vec3 blue_at, Vec3 red_at) {
    SceneObject& lamps = engine.create("PoliceLamps", &bar);
    auto& handler = bar.add<LensFlayerHandlerScript>();
    handler.car1BL = &lamp_glow(engine, lamps, "BlueLamp", blue_at, kBlue);
    handler.car1RL = &lamp_glow(engine, lamps, "RedLamp", red_at, kRed);
    return lamps;
}

void add_glow(SceneObject& object) { object.add<EmissionScript>(); }

SceneObject& build_flame(Engine& engine, SceneObject& parent, Vec3 at, float height_m) {
    SceneObject& flame = engine.create("Flame", &parent);
    // `at` is the foot of the flame: a 2 m flame has its object 1 m above it.
    flame.set_local_position(at + Vec3(0.0f, height_m * 0.5f, 0.0f));
    auto& image = flame.add<UiImage>();
    image.rect.size = {70.0f, 100.0f};
    image.world_height_m = height_m;
    image.sprite = "flame1";
    image.set_enabled(false);
    auto& animation = flame.add<FlameAnimation>();
    animation.flame1 = "flame1";
    animation.flame2 = "flame2";
    animation.flame3 = "flame3";
    animation.flame4 = "flame4";
    animation.Flame = &image;
    return flame;
}

// Callers may move or turn the root afterwards: the drone is raised from here, and the crowd
// replaces the heading with its own.
SceneObject& piece_root(PieceContext& ctx, std::string name) {
    SceneObject& root = ctx.engine.create(std::move(name), &ctx.level_root);
    root.set_local_position(ctx.site.position);
    root.set_local_euler_deg({0.0f, ctx.site.heading_deg, 0.0f});
    return root;
}

float side_of_road(const Road& road, const PieceSite& site) {
    const Vec3 from_centre = site.position - road.point_at(site.along_m);
    // A site exactly on the centre line counts as right, so the result is never 0. The crowd
    // relies on that: it turns by 90 degrees times the side to face the road, and 0 would leave it
    // looking along it.
    return glm::dot(from_centre, road.right_at(site.along_m)) < 0.0f ? -1.0f : 1.0f;
}

namespace {
constexpr Colour kCameraBody{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Colour kLens{0.2f, 0.5f, 0.9f, 1.0f};
constexpr Colour kLensGlow{0.05f, 0.2f, 0.45f, 1.0f};
constexpr Colour kTally{0.95f, 0.1f, 0.1f, 1.0f};
}  // namespace

// Offsets and sizes share `scale`, so the parts stay joined at any size. At scale 1 the body ends
// 0.45 m forward and the lens starts at 0.425 m, slightly sunk into it.
void build_camera_body(Engine& engine, SceneObject& head, float scale) {
    visual_part(engine, head, "CameraBody", Shape::box, {0, 0, 0}, Vec3(0.5f, 0.5f, 0.9f) * scale, kCameraBody);
    SceneObject& lens = visual_part(engine, head, "CameraLens", Shape::cylinder, {0, 0, 0.55f * scale},
                                    Vec3(0.34f, 0.25f, 0.34f) * scale, kLens, kLensGlow);
    lens.set_local_euler_deg({90.0f, 0.0f, 0.0f});  // the lens's axis along the camera's forward
    visual_part(engine, head, "TallyLight", Shape::sphere, {0, 0.3f * scale, 0.3f * scale}, Vec3(0.12f) * scale,
                kTally, kTally);
}

