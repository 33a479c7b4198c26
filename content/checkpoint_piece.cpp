// The piece "checkpoints": a checkpoint course of gates across the road, the first at the piece's
// `at_m` and the others at `next_gates_at_m` (metres along the road, in driving order), under the
// object named "checkpoints", only the first gate shown, and the time-trial clock starting at
// `clock_s`. The clock's 3D text is not drawn in the world (it floated over buildings): it goes to
// the HUD's course clock beside the level clock. The course is a mission: behind an earlier one it
// waits its turn, and its clock starts with it (never behind the objective dialog), from the full
// `clock_s`.
#include <algorithm>
#include <string>

#include "content/course_kit.h"
#include "content/course_ui.h"
#include "content/shape_kit.h"
#include "courses/check_point_script.h"
#include "courses/course_clock_readout.h"
#include "courses/checkpoint_course.h"
#include "courses/time_trial_script.h"
#include "game/game_keys.h"
#include "game/reset_hold_back.h"
#include "platform/engine.h"

namespace {
constexpr float kGateDepth_m = 3.0f;
constexpr float kGateHeight_m = 5.0f;
// The volume reaches this far past each post: a bus that runs wide out of a bend or cuts its
// inside onto the verge has passed the gate, rather than leaving it behind, where only turning
// the bus round would reach it.
constexpr float kGateVerge_m = 8.0f;
constexpr Colour kGatePosts{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Colour kGateBanner{0.15f, 0.75f, 0.35f, 1.0f};
constexpr Colour kGateGlow{0.05f, 0.35f, 0.12f, 1.0f};

// Gate k: the arch, and as its child the trigger volume with the script.
void build_gate(Engine& engine, SceneObject& checkpoints, const Road& road, float along_m, size_t number) {
    SceneObject& gate = across_road(engine, checkpoints, "Checkpoint " + std::to_string(number), road, along_m);
    build_arch(engine, gate, road.width_m(), kGatePosts, kGateBanner, kGateGlow);
    mark_course_goal(gate, "Drive through the green checkpoint", "Drive through the gate for 15 more seconds");
    gate.add<ResetHoldBack>();
    SceneObject& volume = engine.create("CheckpointVolume", &gate);
    trigger_box(volume, {road.width_m() + 2.0f * kGateVerge_m, kGateHeight_m, kGateDepth_m});
    volume.add<CheckPointScript>();
    if (number > 1) gate.hide();
}

SceneObject& build_clock(Engine& engine, SceneObject& level_root, float clock_s) {
    SceneObject& clock = engine.create("TimeTrialClock", &level_root);
    auto& text = clock.add<Text3D>();
    text.drawn_in_world = false;
    clock.add<TimeTrialScript>().leveltime = clock_s;
    clock.hide();  // until the course starts
    return clock;
}

PiecePlan parse_checkpoints(PieceSettings& settings, const PieceSite& site, const Road& road) {
    std::vector<float> gates{site.along_m};
    for (float along_m : settings.numbers("next_gates_at_m", 0.0f, road.length_m())) gates.push_back(along_m);
    if (!std::is_sorted(gates.begin(), gates.end()))
        settings.error("next_gates_at_m", "gates must follow the first one in driving order");
    const float clock_s = settings.number("clock_s", 40.0f, 5.0f, 600.0f);
    return {[gates, clock_s](PieceContext& ctx) {
                SceneObject& course = ctx.engine.create("CheckpointCourse", &ctx.level_root);
                SceneObject& checkpoints = ctx.engine.create(names::kCheckpoints, &course);
                for (size_t i = 0; i < gates.size(); ++i) {
                    build_gate(ctx.engine, checkpoints, ctx.road, gates[i], i + 1);
                    ctx.keep_clear(ctx.road.point_at(gates[i]), ctx.road.width_m() * 0.5f + 3.0f);
                }
                auto& steps = course.add<CheckpointCourse>();
                SceneObject& clock = build_clock(ctx.engine, ctx.level_root, clock_s);
                steps.clock = clock;
                steps.gates = checkpoints;
                if (ctx.next_mission) steps.nextMission = *ctx.next_mission;
                // The gameplay screen's pop-up and course clock, when the level is built in one.
                if (SceneObject* pop_up = ctx.checkpoint_pop_up()) steps.popUp = *pop_up;
                if (CourseClockReadout* readout = ctx.course_clock()) readout->Source = clock.get<Text3D>();
                ctx.mission_root = &course;
                // Done once the last gate, shown when every other one is passed, is passed too.
                ChecklistStep& step = ctx.add_checklist_step(
                    "Drive through the " + std::to_string(gates.size()) + " green gates", *checkpoints.child(gates.size() - 1));
                step.parts = checkpoints;  // a passed gate leaves it
                step.part_count = gates.size();
                step.dialog_note = "(" + std::to_string(truncate_for_display(clock_s)) + " s on the course clock, +" +
                                   std::to_string(truncate_for_display(CheckPointScript::kBonus_s)) + " s at each gate)";
            },
            0.0f, true};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("checkpoints", parse_checkpoints);
