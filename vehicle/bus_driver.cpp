/*
 * Hands the vehicle controller a callback at scene start, and each call of it works out the
 * driving input afresh from the game state, the autopilot or the player's controls. The press and
 * release operations just set flags, which player_input() adds to the shared held_drive. Apart
 * from that, each frame of the driven bus passes its speed to the engine's services and store and
 * handles the camera and police light keys.
 */
#include "vehicle/bus_driver.h"

#include <algorithm>
#include <cmath>

#include "game/game_keys.h"
#include "platform/autopilot.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BusDriver);

namespace {
constexpr float kStandingSpeed_kmh = 0.05f;  // shown and stored as 0
// The gauge shows three times the stored value, so km/h is stored divided by three.
constexpr float kGaugeFactor = 3.0f;

bool takes_input(const VehicleController& vehicle) { return vehicle.is_driven() && !vehicle.is_driver_out(); }
}  // namespace

void BusDriver::describe(Kind<BusDriver>& kind) {
    kind.wants(Callback::scene_start_first | Callback::frame);
    kind.op("AccelPressed", &BusDriver::AccelPressed);
    kind.op("AccelReleased", &BusDriver::AccelReleased);
    kind.op("BrakePressed", &BusDriver::BrakePressed);
    kind.op("BrakeReleased", &BusDriver::BrakeReleased);
    kind.op("LeftPressed", &BusDriver::LeftPressed);
    kind.op("LeftReleased", &BusDriver::LeftReleased);
    kind.op("RightPressed", &BusDriver::RightPressed);
    kind.op("RightReleased", &BusDriver::RightReleased);
    kind.op("HandBrakePressed", &BusDriver::HandBrakePressed);
    kind.op("HandBrakeReleased", &BusDriver::HandBrakeReleased);
    kind.field("publishes_speed", &BusDriver::publishes_speed);
    kind.field("wheel", &BusDriver::wheel).may_be_unset();  // a scene without touch steering
}

// A disabled driver, or one gone, leaves the controller's input as it was.
void BusDriver::on_start_first() {
    VehicleController* vehicle = object().get<VehicleController>();
    if (!vehicle) return;
    // The callback holds a Ref, not a bare pointer, and looks the driver up on every call, because
    // the controller keeps the callback and may call it after the driver is gone.
    vehicle->input_source = [driver = Ref<BusDriver>(this)](const VehicleController& controller) {
        const BusDriver* self = driver.get();
        return self && self->is_enabled() ? self->chosen_input(controller) : controller.input;
    };
}

DriveInput BusDriver::chosen_input(const VehicleController& vehicle) const {
    if (!takes_input(vehicle)) return {};
    // Tested before the autopilot, so the brakes hold even if it is still switched on.
    if (engine().services().play_over) return DriveInput{.stop = true};
    if (!engine().services().autopilot_on) return player_input();
    const Autopilot* autopilot = object().get<Autopilot>();
    return autopilot ? autopilot->input() : DriveInput{};
}

DriveInput BusDriver::player_input() const {
    DriveInput input = engine().services().held_drive;
    // Opposite pedals cancel (0 + 1 - 1 = 0), and a held button on top of full keyboard throttle
    // stays at 1 (1 + 1 is clamped).
    input.throttle = std::clamp(input.throttle + float(accel_held_) - float(brake_held_), -1.0f, 1.0f);
    const OnScreenWheel* touch_wheel = wheel.get();
    const float wheel_steer = touch_wheel && touch_wheel->object().is_shown() ? touch_wheel->steer() : 0.0f;
    input.steer = std::clamp(input.steer + float(right_held_) - float(left_held_) + wheel_steer, -1.0f, 1.0f);
    input.handbrake = input.handbrake || handbrake_held_;
    return input;
}

void BusDriver::on_frame() {
    VehicleController* vehicle = object().get<VehicleController>();
    // The speed below is one value shared by the whole engine, so a bus that is not driven must
    // return before overwriting it.
    if (!vehicle || !vehicle->is_driven()) return;
    engine().services().driven_speed_mps = std::abs(vehicle->forward_speed_mps());  // for the engine hum
    take_keys(*vehicle);
    if (!vehicle->is_driver_out() && publishes_speed) publish_speed(*vehicle);
}

// The camera key switches the walking views too while the driver is out.
void BusDriver::take_keys(VehicleController& vehicle) {
    const PlatformServices& services = engine().services();
    if (services.key_went_down(Key::camera)) vehicle.SwitchCamera();
    if (vehicle.is_driver_out()) return;
    if (services.key_went_down(Key::police_light)) vehicle.SwitchPoliceLight();
}

void BusDriver::publish_speed(const VehicleController& vehicle) {
    // The sign is kept: -36 km/h is stored as -12, while 0.04 km/h in either direction is stored
    // as 0.
    const float speed_kmh = std::abs(vehicle.speed_kmh()) < kStandingSpeed_kmh ? 0.0f : vehicle.speed_kmh();
    engine().store().set_float(keys::kBusSpeed, speed_kmh / kGaugeFactor);
}
