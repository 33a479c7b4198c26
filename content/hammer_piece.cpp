// The piece "hammer": a gantry over the road with a hammer that swings across it as a pendulum
// (`period_s`, `amplitude_deg`, `phase_s`); the player hitting the head fails the level and shakes
// the camera. The swing is slow enough to time: the autopilot waits before the gantry until the
// head will stay out of its lane for as long as the longest bus takes to pass from a standstill.
#include <cmath>

#include "content/course_kit.h"
#include "content/shape_kit.h"
#include "courses/hammer_script.h"
#include "courses/hammer_swing.h"
#include "game/reset_keep_out.h"
#include "platform/engine.h"
#include "platform/vehicle_kit.h"

namespace {
constexpr float kPivotHeight_m = 10.5f;
constexpr float kArm_m = 8.8f;                // pivot to the head's centre
constexpr Vec3 kHead_m{3.0f, 1.8f, 1.8f};     // across the road, up, along the road
constexpr float kResetMargin_m = 1.6f;        // Reset sets a bus down this far clear of the head's sweep
constexpr float kHeadReach_m = 1.8f;          // the head's half diagonal, whichever way it is turned
constexpr float kBusHalfWidth_m = 1.3f;
constexpr float kBusHeight_m = 3.5f;
constexpr float kMargin_m = 0.6f;
// Waiting at the stop, the bus's front reaches the head's path no sooner than this after it sets
// off, and its rear has passed it by the other time (the slowest bus, the longest body).
constexpr float kWaitBefore_m = 15.0f;
constexpr float kFrontArrives_s = 0.8f;
constexpr float kRearClears_s = 6.2f;
constexpr float kSampleStep_s = 0.05f;
constexpr float kAfter_m = 26.0f;
constexpr float kApproach_kmh = 22.0f;
constexpr float kGo_kmh = 40.0f;

constexpr Colour kSteel{0.45f, 0.47f, 0.5f, 1.0f};
constexpr Colour kStripes{0.95f, 0.7f, 0.1f, 1.0f};
constexpr Colour kHeadColour{0.55f, 0.12f, 0.1f, 1.0f};

struct Swing {
    float period_s;
    float amplitude_deg;
    float phase_s;
};

// True when the head, at this swing angle, could touch a bus `lane_m` right of the centre line.
bool head_over_lane(float angle_deg, float lane_m) {
    const float angle = glm::radians(angle_deg);
    const float head_x = kArm_m * std::sin(angle);
    const float head_low_m = kPivotHeight_m - kArm_m * std::cos(angle) - kHeadReach_m;
    const bool beside = std::abs(head_x - lane_m) < kBusHalfWidth_m + kHeadReach_m + kMargin_m;
    return beside && head_low_m < kBusHeight_m + kMargin_m;
}

void build_gantry(Engine& engine, SceneObject& hammer, float road_width_m) {
    const float half_span = road_width_m * 0.5f + 1.5f;
    for (float side : {-1.0f, 1.0f})
        visual_part(engine, hammer, "GantryPost", Shape::box, {side * half_span, kPivotHeight_m * 0.5f + 0.5f, 0.0f},
                    {0.7f, kPivotHeight_m + 1.0f, 0.7f}, kStripes);
    visual_part(engine, hammer, "GantryBeam", Shape::box, {0.0f, kPivotHeight_m + 0.6f, 0.0f},
                {2.0f * half_span + 0.7f, 0.6f, 0.8f}, kSteel);
}

// The camera the head's hit shakes: `chase_camera`, when the scene has one.
HammerSwing& build_swinging_hammer(Engine& engine, SceneObject& hammer, const Swing& swing, SceneObject* chase_camera) {
    SceneObject& pivot = engine.create("HammerPivot", &hammer);
    pivot.set_local_position({0.0f, kPivotHeight_m, 0.0f});
    auto& motion = pivot.add<HammerSwing>();
    motion.period_s = swing.period_s;
    motion.amplitude_deg = swing.amplitude_deg;
    motion.phase_s = swing.phase_s;
    visual_part(engine, pivot, "HammerArm", Shape::cylinder, {0.0f, -kArm_m * 0.5f, 0.0f}, {0.35f, kArm_m, 0.35f},
                kSteel);
    SceneObject& head = visual_part(engine, pivot, "HammerHead", Shape::box, {0.0f, -kArm_m, 0.0f}, kHead_m,
                                    kHeadColour);
    auto& volume = head.add<Collider>();
    volume.is_trigger = true;
    volume.size = kHead_m;
    auto& script = head.add<HammerScript>();
    if (chase_camera) {
        if (!chase_camera->get<CameraShake>()) chase_camera->add<CameraShake>();
        script.cam = chase_camera;
    }
    return motion;
}

// Stand before the gantry until the head keeps out of the lane for the whole passage, then go.
void wait_for_the_swing(PieceContext& ctx, HammerSwing& motion) {
    const float lane_m = Road::kLaneOffset_m;
    const float stop_at = ctx.site.along_m - kWaitBefore_m;
    RouteStep wait = pass_through(ctx.road.lane_point(stop_at, lane_m), kApproach_kmh);
    wait.stop_s = 0.2f;
    Engine* engine = &ctx.engine;
    Ref<HammerSwing> swing(&motion);
    // Held while the head would meet the bus on its way through.
    wait.hold_while = [engine, swing, lane_m] {
        const HammerSwing* hammer = swing.get();
        if (!hammer) return false;
        const double now = engine->time().game_time;
        for (float t = kFrontArrives_s; t <= kRearClears_s; t += kSampleStep_s)
            if (head_over_lane(hammer->angle_at(now + t), lane_m)) return true;
        return false;
    };
    ctx.add_route_step(stop_at, std::move(wait));
    const float after = ctx.site.along_m + kAfter_m;
    ctx.add_route_step(after, pass_through(ctx.road.lane_point(after, lane_m), kGo_kmh));
}

PiecePlan parse_hammer(PieceSettings& settings, const PieceSite& site, const Road& road) {
    check_clear_of_bends(settings, road, site.along_m - kWaitBefore_m, site.along_m + kAfter_m, "at_m");
    Swing swing;
    swing.period_s = settings.number("period_s", 14.0f, HammerSwing::kMinPeriod_s, HammerSwing::kMaxPeriod_s);
    swing.amplitude_deg =
        settings.number("amplitude_deg", 75.0f, HammerSwing::kMinAmplitude_deg, HammerSwing::kMaxAmplitude_deg);
    swing.phase_s = settings.number("phase_s", 0.0f, 0.0f, HammerSwing::kMaxPhase_s);
    return {[swing](PieceContext& ctx) {
                SceneObject& hammer = across_road(ctx.engine, ctx.level_root, "Hammer", ctx.road, ctx.site.along_m);
                build_gantry(ctx.engine, hammer, ctx.road.width_m());
                HammerSwing& motion = build_swinging_hammer(ctx.engine, hammer, swing, ctx.chase_camera());
                ctx.keep_clear(hammer.position(), ctx.road.width_m());
                ctx.warn_of("hammers");
                hammer.add<ResetKeepOut>().reach_m = kHead_m.z * 0.5f + kResetMargin_m;
                wait_for_the_swing(ctx, motion);
            },
            20.0f, false};
}
}  // namespace

BUSDRIVE_REGISTER_PIECE("hammer", parse_hammer);
