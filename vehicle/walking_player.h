#pragma once
// The driver on foot, for levels where the player leaves the bus: walks where the on-screen
// joystick (or, without one, the held keyboard input) points, relative to the main camera's view,
// turns to face the way it walks, follows the ground, stops at walls (and cars and the bus), and
// sets its animator's "walk" flag while it moves. Moves by placement; a collider on it still meets
// trigger volumes. While the autopilot is
// on (PlatformServices::autopilot_on) it takes `autopilot_axes` instead, as the bus does.
#include "platform/behaviour.h"
#include "platform/joystick.h"

class WalkingPlayer final : public Behaviour {
public:
    static constexpr const char* kKindName = "WalkingPlayer";
    static void describe(Kind<WalkingPlayer>& kind);
    void on_frame() override;

    // The stick deflection (x right, y up) that walks along `world_direction` as the camera now
    // looks; the inverse of how the stick is read.
    Vec2 stick_towards(Vec3 world_direction) const;

    Ref<OnScreenJoystick> joystick;
    Vec2 autopilot_axes{0.0f};       // written by a walker autopilot each frame
    float walk_speed_mps = 3.0f;
    float turn_rate = 10.0f;         // how quickly it turns to its walking direction, per second
    float ground_probe_m = 1.5f;     // how far above and below its feet it looks for the ground

private:
    Vec2 stick() const;
    Vec3 walking_direction(Vec2 axes) const;
    Vec3 camera_ahead() const;
    void follow_ground();
    bool is_blocked(Vec3 direction, float step_m) const;
};
