// "glow_posts": a row of posts with yellow glowing caps along the road, marking a bend or a gate.
//   count = 4          posts, 1..12
//   spacing_m = 6      between posts, along the road's heading at the site
#include "content/effect_kit.h"
#include "content/shape_kit.h"

namespace {
constexpr Colour kPost{0.25f, 0.26f, 0.28f, 1.0f};
constexpr Colour kCap{0.95f, 0.85f, 0.2f, 1.0f};

PiecePlan parse_glow_posts(PieceSettings& settings, const PieceSite&, const Road&) {
    const int count = settings.integer("count", 4, 1, 12);
    const float spacing_m = settings.number("spacing_m", 6.0f, 1.0f, 40.0f);
    return {[count, spacing_m](PieceContext& ctx) {
                SceneObject& row = piece_root(ctx, "GlowPosts");
                for (int i = 0; i < count; ++i) {
                    const float z = spacing_m * (float(i) - float(count - 1) * 0.5f);
                    visual_part(ctx.engine, row, "Post", Shape::cylinder, {0, 0.6f, z}, {0.25f, 1.2f, 0.25f}, kPost);
                    add_glow(visual_part(ctx.engine, row, "GlowCap", Shape::sphere, {0, 1.35f, z}, Vec3(0.45f), kCap));
                }
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("glow_posts", parse_glow_posts);
