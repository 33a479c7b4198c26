#pragma once
// The bus's driver: the one place its driving input comes from. Once started it is the vehicle
// controller's input source, so the controller pulls its DriveInput from it at the start of each
// physics step, from the source the game has chosen:
// the autopilot while it is on (the demo key or the runner's `autopilot on`), otherwise the
// player's controls, the held on-screen pedal and steering buttons (or the on-screen steering
// wheel, while shown) added to the keyboard, gamepad or runner `drive` input. A bus that is not driven, or whose driver has stepped out, gets none;
// once play is over (PlatformServices::play_over) the driven bus gets its brakes held.
//
// Held operations, bound by name to the on-screen buttons (press / release):
//   "AccelPressed" / "AccelReleased", "BrakePressed" / "BrakeReleased",
//   "LeftPressed" / "LeftReleased", "RightPressed" / "RightReleased",
//   "HandBrakePressed" / "HandBrakeReleased"
// The driven bus also takes the police light and camera keys (the camera key on foot too; Reset
// is the road recovery's), stores its speed under "BusSpeed" for the gauge and publishes it to
// the engine hum (PlatformServices::driven_speed_mps).
#include "platform/behaviour.h"
#include "platform/services.h"
#include "platform/steering_wheel.h"

class VehicleController;

class BusDriver final : public Behaviour {
public:
    static constexpr const char* kKindName = "BusDriver";
    static void describe(Kind<BusDriver>& kind);
    // Scene start, first step: becomes the input source of the bus's controller.
    void on_start_first() override;
    void on_frame() override;

    void AccelPressed() { accel_held_ = true; }
    void AccelReleased() { accel_held_ = false; }
    void BrakePressed() { brake_held_ = true; }
    void BrakeReleased() { brake_held_ = false; }
    void LeftPressed() { left_held_ = true; }
    void LeftReleased() { left_held_ = false; }
    void RightPressed() { right_held_ = true; }
    void RightReleased() { right_held_ = false; }
    void HandBrakePressed() { handbrake_held_ = true; }
    void HandBrakeReleased() { handbrake_held_ = false; }

    bool publishes_speed = true;  // the driven bus stores its speed for the gauge
    Ref<OnScreenWheel> wheel;     // the touch screen's steering wheel, if the scene has one

private:
    DriveInput chosen_input(const VehicleController& vehicle) const;
    DriveInput player_input() const;
    void take_keys(VehicleController& vehicle);
    void publish_speed(const VehicleController& vehicle);

    bool accel_held_ = false;
    bool brake_held_ = false;
    bool left_held_ = false;
    bool right_held_ = false;
    bool handbrake_held_ = false;
};
