#pragma once
// The driver on foot, for levels where the player leaves the bus: walks where the on-screen
// joystick (or, without one, the held keyboard input) points, relative to the main camera's view,
// turns to face the way it walks, follows the ground, and sets its animator's "walk" flag while it
// moves. Moves by placement; a collider on it still meets trigger volumes.
#include "platform/behaviour.h"
#include "platform/joystick.h"

class WalkingPlayer final : public Behaviour {
public:
    static constexpr const char* kKindName = "WalkingPlayer";
    static void describe(Kind<WalkingPlayer>& kind);
    void on_frame() override;

    Ref<OnScreenJoystick> joystick;
    float walk_speed_mps = 3.0f;
    float turn_rate = 10.0f;         // how quickly it turns to its walking direction, per second
    float ground_probe_m = 1.5f;     // how far above and below its feet it looks for the ground

private:
    Vec2 stick() const;
    Vec3 walking_direction(Vec2 axes) const;
    void follow_ground();
};
