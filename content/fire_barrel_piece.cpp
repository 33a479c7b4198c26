// "fire_barrel": an oil drum with glowing embers and a flickering flame over it.
#include "content/effect_kit.h"
#include "content/shape_kit.h"
#include "platform/physics.h"

namespace {
constexpr Colour kDrum{0.45f, 0.18f, 0.1f, 1.0f};
constexpr Colour kEmbers{0.9f, 0.35f, 0.05f, 1.0f};

PiecePlan parse_fire_barrel(PieceSettings&, const PieceSite&, const Road&) {
    return {[](PieceContext& ctx) {
                SceneObject& barrel = piece_root(ctx, "FireBarrel");
                visual_part(ctx.engine, barrel, "Drum", Shape::cylinder, {0, 0.5f, 0}, {0.8f, 1.0f, 0.8f}, kDrum);
                visual_part(ctx.engine, barrel, "Embers", Shape::cylinder, {0, 1.0f, 0}, {0.7f, 0.04f, 0.7f}, kEmbers,
                            kEmbers);
                auto& solid = barrel.add<Collider>();
                solid.shape = ColliderShape::cylinder;
                solid.size = {0.8f, 1.0f, 0.8f};
                solid.centre = {0, 0.5f, 0};
                build_flame(ctx.engine, barrel, {0, 0.95f, 0}, 1.5f);
                ctx.keep_clear(ctx.site.position, 2.0f);
            },
            0.0f, false};  // small enough to stand beside a gate or a bay
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("fire_barrel", parse_fire_barrel);
