// The piece "checkpoints": a checkpoint course of gates across the road, the first at the piece's
// `at_m` and the others at `next_gates_at_m` (metres along the road, in driving order), under the
// object named "checkpoints", only the first gate shown, and the time-trial clock starting at
// `clock_s`. The clock's 3D text rides above the driven bus, so the player reads it wherever the
// course goes.
#include <algorithm>
#include <string>

#include "content/course_kit.h"
#include "content/shape_kit.h"
#include "courses/check_point_script.h"
#include "courses/time_trial_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"

namespace {
constexpr float kGateDepth_m = 3.0f;
constexpr float kGateHeight_m = 5.0f;
constexpr Vec3 kClockAboveBus_m{0.0f, 6.5f, 2.0f};
constexpr Colour kGatePosts{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Colour kGateBanner{0.15f, 0.75f, 0.35f, 1.0f};
constexpr Colour kGateGlow{0.05f, 0.35f, 0.12f, 1.0f};
constexpr Colour kClockColour{1.0f, 0.85f, 0.2f, 1.0f};

// Gate k: the arch, and as its child the trigger volume with the script.
void build_gate(Engine& engine, SceneObject& checkpoints, const Road& road, float along_m, size_t number) {
    SceneObject& gate = across_road(engine, checkpoints, "Checkpoint " + std::to_string(number), road, along_m);
    build_arch(engine, gate, road.width_m(), kGatePosts, kGateBanner, kGateGlow);
    mark_course_goal(gate, "Drive through the green checkpoint", "Through the gate: 15 more seconds on the clock");
    SceneObject& volume = engine.create("CheckpointVolume", &gate);
    trigger_box(volume, {road.width_m(), kGateHeight_m, kGateDepth_m});
    volume.add<CheckPointScript>();
    if (number > 1) gate.hide();
}

void build_clock(PieceContext& ctx, float clock_s) {
    SceneObject* bus = ctx.driven_bus();
    SceneObject& clock = ctx.engine.create("TimeTrialClock", bus ? bus : &ctx.level_root);
    clock.set_local_position(bus ? kClockAboveBus_m : Vec3(0.0f, kClockAboveBus_m.y, 0.0f));
    auto& text = clock.add<Text3D>();
    text.size_m = 1.6f;
    text.colour = kClockColour;
    clock.add<TimeTrialScript>().leveltime = clock_s;
}

PiecePlan parse_checkpoints(PieceSettings& settings, const PieceSite& site, const Road& road) {
    std::vector<float> gates{site.along_m};
    for (float along_m : settings.numbers("next_gates_at_m", 0.0f, road.length_m())) gates.push_back(along_m);
    if (!std::is_sorted(gates.begin(), gates.end()))
        settings.error("next_gates_at_m", "gates must follow the first one in driving order");
    const float clock_s = settings.number("clock_s", 40.0f, 5.0f, 600.0f);
    return {[gates, clock_s](PieceContext& ctx) {
                SceneObject& checkpoints = ctx.engine.create(names::kCheckpoints, &ctx.level_root);
                for (size_t i = 0; i < gates.size(); ++i) {
                    build_gate(ctx.engine, checkpoints, ctx.road, gates[i], i + 1);
                    ctx.keep_clear(ctx.road.point_at(gates[i]), ctx.road.width_m() * 0.5f + 3.0f);
                }
                build_clock(ctx, clock_s);
            },
            0.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("checkpoints", parse_checkpoints);
