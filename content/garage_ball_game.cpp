/*
 * Builds a small walled pitch, a ball with a physics body and two hold-down buttons under one area
 * object. The buttons call a movement script on that area, and the script holds a pointer to the
 * ball's body and the strength of a kick. The ball and the script therefore have to exist before
 * the script can be used and the buttons bound to it.
 */
#include "content/garage_ball_game.h"

#include "content/shape_kit.h"
#include "content/ui_kit.h"
#include "effects/ball_move_script.h"
#include "effects/slowmotiontest.h"
#include "platform/physics.h"

namespace {
// The first turntable reaches x = -7 and the near side board's outer face is at -7.24, so moving
// or widening the pitch by more than 0.24 m on that side runs into it.
constexpr float kPitchX_m = -8.8f;    // just left of the first bus's turntable
constexpr float kPitchWidth_m = 3.0f;
constexpr float kPitchStartZ_m = -3.0f;
constexpr float kPitchEndZ_m = 8.0f;
constexpr float kBallDiameter_m = 0.8f;
constexpr float kKickSpeed = 200.0f;  // 4 N a physics step on a 0.45 kg ball
constexpr Colour kTurf{0.25f, 0.6f, 0.3f, 1.0f};
constexpr Colour kBoard{0.95f, 0.95f, 0.95f, 1.0f};

// The collider takes the visible box's size, so the ball bounces off what the player sees.
void solid_part(Engine& engine, SceneObject& parent, const char* name, Vec3 centre, Vec3 size, Colour colour) {
    SceneObject& part = visual_part(engine, parent, name, Shape::box, centre, size, colour);
    part.add<Collider>().size = size;
}

void build_pitch(Engine& engine, SceneObject& area) {
    const float length = kPitchEndZ_m - kPitchStartZ_m, middle = (kPitchStartZ_m + kPitchEndZ_m) * 0.5f;
    // The turf's top lies at -0.02 + 0.05 = 0.03 m, just above the room's floor at 0, so the two
    // surfaces don't flicker through each other.
    solid_part(engine, area, "Pitch", {kPitchX_m, -0.02f, middle}, {kPitchWidth_m, 0.1f, length}, kTurf);
    for (float side : {-1.0f, 1.0f})
        solid_part(engine, area, "Side Board", {kPitchX_m + side * kPitchWidth_m * 0.5f, 0.2f, middle},
                   {0.12f, 0.4f, length}, kBoard);
    solid_part(engine, area, "Goal Board", {kPitchX_m, 0.5f, kPitchEndZ_m}, {kPitchWidth_m, 1.0f, 0.12f}, kBoard);
    solid_part(engine, area, "Start Board", {kPitchX_m, 0.2f, kPitchStartZ_m}, {kPitchWidth_m, 0.4f, 0.12f}, kBoard);
}

// A white ball with a dark band, so a spin shows.
RigidBody& build_ball(Engine& engine, SceneObject& area) {
    SceneObject& ball = engine.create("Ball", &area);
    // A world position, 1.2 m in front of the start board: z = -3 + 1.2 = -1.8.
    ball.set_position({kPitchX_m, kBallDiameter_m * 0.5f + 0.02f, kPitchStartZ_m + 1.2f});
    auto& visual = ball.add<Visual>();
    visual.shape = Shape::sphere;
    visual.size = Vec3(kBallDiameter_m);
    visual.colour = kBoard;
    // Slightly larger than the ball, 0.816 m against 0.8 m, so it stands 8 mm proud of the sphere
    // instead of being buried in it. It has no collider, so the ball still rolls as a plain
    // sphere.
    SceneObject& band = visual_part(engine, ball, "Band", Shape::wheel, {0, 0, 0},
                                    {0.12f, kBallDiameter_m * 1.02f, kBallDiameter_m * 1.02f}, {0.1f, 0.1f, 0.12f, 1.0f});
    band.set_local_euler_deg({0, 90.0f, 0});  // its axle along z, so a turn about x tumbles it
    auto& collider = ball.add<Collider>();
    collider.shape = ColliderShape::sphere;
    collider.size = Vec3(kBallDiameter_m);
    collider.bounciness = 0.4f;
    auto& body = ball.add<RigidBody>();
    body.mass_kg = 0.45f;
    body.linear_damping = 0.3f;
    return body;
}

// Each button needs both halves of a hold: the press operation passed in and the release operation
// pushed on afterwards, without which the script would not hear that the hold has ended. The row
// spans 145 to 225 px above the bottom edge, clear of the garage's Back button, whose top is at
// 115 px.
void build_ball_buttons(Engine& engine, SceneObject& area, BallMoveScript& game) {
    UiButton& kick = ui_button(engine, &area, "Kick Ball", "Kick", ui_rect(0.0f, 1.0f, 95, -185, 150, 80),
                               {bind_operation(game, "forwardButtonDown")}, palette::kGo);
    kick.on_release.push_back(bind_operation(game, "forwardButtonUp"));
    UiButton& spin = ui_button(engine, &area, "Spin Ball", "Spin", ui_rect(0.0f, 1.0f, 255, -185, 150, 80),
                               {bind_operation(game, "rightButtonDown")});
    spin.on_release.push_back(bind_operation(game, "rightButtonUp"));
}
}  // namespace

void build_garage_ball_game(Engine& engine) {
    SceneObject& area = engine.create("Waiting Area");
    area.add<slowmotiontest>();
    build_pitch(engine, area);
    auto& game = area.add<BallMoveScript>();
    game.ball = &build_ball(engine, area);
    game.speed = kKickSpeed;
    build_ball_buttons(engine, area, game);
}
