#pragma once
// A ball rolled by two held on-screen buttons: while "forward" is held the ball is pushed along
// the world's +z axis, while "right" is held it turns about its own x axis at 20 degrees per
// second. Both act once per physics step.
#include "platform/behaviour.h"
#include "platform/physics.h"

class BallMoveScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "BallMoveScript";
    static constexpr float kTurnRate_deg_per_s = 20.0f;
    static void describe(Kind<BallMoveScript>& kind);
    void on_start() override;
    void on_physics_step() override;

    void forwardButtonDown() { forward = true; }
    void forwardButtonUp() { forward = false; }
    void rightButtonDown() { right = true; }
    void rightButtonUp() { right = false; }

    Ref<RigidBody> ball;
    float speed = 0.0f;  // the push per physics step is step time x speed newtons
    bool forward = false;
    bool right = false;
};
