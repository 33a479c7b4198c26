// "flag": a flag on a pole, its cloth swinging slowly in the wind.
//   colour = "red"    "red", "blue", "green" or "yellow"
#include <map>

#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "effects/testanimator.h"
#include "platform/physics.h"

namespace {
constexpr Colour kPole{0.75f, 0.75f, 0.78f, 1.0f};
const std::map<std::string, Colour, std::less<>> kCloths = {{"red", {0.86f, 0.14f, 0.12f, 1.0f}},
                                                           {"blue", {0.14f, 0.32f, 0.85f, 1.0f}},
                                                           {"green", {0.16f, 0.62f, 0.25f, 1.0f}},
                                                           {"yellow", {0.98f, 0.82f, 0.12f, 1.0f}}};

PiecePlan parse_flag(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const std::string colour = settings.text("colour", "red", {"red", "blue", "green", "yellow"});
    const Colour cloth_colour = kCloths.count(colour) ? kCloths.at(colour) : kCloths.at("red");
    const float side = side_of_road(road, site);
    return {[cloth_colour, side](PieceContext& ctx) {
                SceneObject& flag = piece_root(ctx, "Flag");
                visual_part(ctx.engine, flag, "Pole", Shape::cylinder, {0, 3.0f, 0}, {0.12f, 6.0f, 0.12f}, kPole);
                auto& solid = flag.add<Collider>();
                solid.shape = ColliderShape::cylinder;
                solid.size = {0.25f, 6.0f, 0.25f};
                solid.centre = {0, 3.0f, 0};
                // The cloth flies from the top of the pole away from the road, facing it, and
                // swings about the pole.
                SceneObject& cloth = ctx.engine.create("Cloth", &flag);
                cloth.set_local_position({0, 5.3f, 0});
                auto& visual = cloth.add<Visual>();
                visual.size = {2.0f, 1.2f, 0.05f};
                visual.offset = {side * 1.0f, 0, 0};
                visual.colour = cloth_colour;
                cloth.add<Animator>().clip = AnimationClip::sway;
                cloth.add<testanimator>();
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("flag", parse_flag);
