// "crowd": a few spectators by the road, hopping to cheer the bus on, slowed down.
//   count = 5      people, 1..10
#include "content/effect_kit.h"
#include "effects/testanimator.h"

namespace {
constexpr Colour kShirts[] = {{0.85f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.45f, 0.85f, 1.0f}, {0.95f, 0.8f, 0.2f, 1.0f},
                              {0.25f, 0.65f, 0.3f, 1.0f}, {0.6f, 0.3f, 0.7f, 1.0f}};

PiecePlan parse_crowd(PieceSettings& settings, const PieceSite& site, const Road& road) {
    const int count = settings.integer("count", 5, 1, 10);
    const float side = side_of_road(road, site);
    return {[count, side](PieceContext& ctx) {
                // One object holds every spectator's visual, so one animator moves them all. Its
                // forward looks across at the road; the people stand in a line along it.
                SceneObject& crowd = piece_root(ctx, "Crowd");
                crowd.set_local_euler_deg({0.0f, ctx.site.heading_deg - 90.0f * side, 0.0f});
                for (int i = 0; i < count; ++i) {
                    auto& person = crowd.add<Visual>();
                    person.shape = Shape::person;
                    person.size = {0.6f, 1.75f, 0.4f};
                    person.offset = {1.1f * (float(i) - float(count - 1) * 0.5f), 0.875f, (i % 2) * 0.9f};
                    person.colour = kShirts[i % 5];
                }
                crowd.add<Animator>().clip = AnimationClip::bob;
                crowd.add<testanimator>();
                ctx.keep_clear(ctx.site.position, 0.6f * float(count) + 1.0f);
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("crowd", parse_crowd);
