/*
 * Moves a ball from two flags that the button ops set and clear and the physics step reads.
 * Holding both buttons pushes and turns the ball in the same step.
 */
#include "effects/ball_move_script.h"

#include "game/field_steps.h"
#include "platform/engine.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BallMoveScript);

void BallMoveScript::describe(Kind<BallMoveScript>& kind) {
    kind.wants(Callback::scene_start | Callback::physics_step);
    kind.op("forwardButtonDown", &BallMoveScript::forwardButtonDown);
    kind.op("forwardButtonUp", &BallMoveScript::forwardButtonUp);
    kind.op("rightButtonDown", &BallMoveScript::rightButtonDown);
    kind.op("rightButtonUp", &BallMoveScript::rightButtonUp);
    kind.field("ball", &BallMoveScript::ball);
    kind.field("speed", &BallMoveScript::speed);
    kind.field("forward", &BallMoveScript::forward);
    kind.field("right", &BallMoveScript::right);
}

void BallMoveScript::on_start() {
    forward = false;
    right = false;
}

void BallMoveScript::on_physics_step() {
    // Leaves before the field check, so an unset ball is reported only once a button is held.
    if (!forward && !right) return;
    RigidBody* body = ball.get();
    if (!check_field(body != nullptr, field_label(*this, &BallMoveScript::ball))) return;
    const float dt = Time::kPhysicsStep;
    if (forward) body->add_force({0.0f, 0.0f, dt * speed});
    if (right) {
        SceneObject& rolled = body->object();
        const Quat turn = glm::angleAxis(glm::radians(dt * kTurnRate_deg_per_s), Vec3(1, 0, 0));
        // Multiplying on the right turns the ball about its own x axis; the other order would use
        // a fixed one.
        rolled.set_rotation(rolled.rotation() * turn);
    }
}
