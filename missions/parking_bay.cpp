/*
 * Takes a bay from the first touch of its trigger volume to the parked state, then hands over to
 * the derived class through on_parked and DriveBusAgain. The trigger callbacks record whether the
 * player is inside, and on_frame acts on that by filling the meter and choosing the moment to
 * park. on_start has to run first, since it clears the flags and binds the buses that
 * ActivateParking snaps.
 */
#include "missions/parking_bay.h"


#include "game/bus_freeze.h"
#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/guide_target.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/path_mover.h"

namespace {
// The bay binds this many buses from "Cars" at its start; entries past them keep what the level
// template put there.
constexpr size_t kBusesBoundFromCars = 4;
}  // namespace

void ParkingBay::on_start() {
    bind_buses();
    // The counter is shared by all bays of the derived class, so a 1 left over from an earlier run
    // would set off DriveBusAgain in the first frame.
    passenger_count() = 0;
    isPassengerIsInTheBus = false;
    isInParkingPosition = false;
    isReadyTostartParking = false;
}

void ParkingBay::bind_buses() {
    SceneObject* cars = engine().find_by_name(names::kCars);
    if (!cars) return;
    if (Buses.size() < kBusesBoundFromCars) Buses.resize(kBusesBoundFromCars);
    for (size_t index = 0; index < kBusesBoundFromCars; ++index) Buses[index] = cars->child(index);
}

void ParkingBay::on_frame() {
    if (isInParkingPosition && !isReadyTostartParking) {
        if (UiImage* meter = parkingImage.get()) {
            // Filling takes one second. Parking comes a frame after the meter is full: at 0.25 s a
            // frame, four frames fill it and the fifth calls ActivateParking.
            if (meter->fill_amount() < 1.0f) meter->set_fill_amount(meter->fill_amount() + engine().time().dt);
            else ActivateParking();
        }
    }
    // This check does not wait for parking. DriveBusAgain has to set isPassengerIsInTheBus itself,
    // or it would run again each frame while the counter stays at 1.
    if (passenger_count() == 1 && !isPassengerIsInTheBus) DriveBusAgain();
}

void ParkingBay::on_trigger_enter(Collider& other) {
    if (other.object().tag() != tags::kPlayer) return;
    isInParkingPosition = true;
    if (auto* goal = object().get<GuideTarget>()) goal->arrived = true;
    if (UiImage* meter = parkingImage.get()) meter->object().show();
    else check_field(false, field_label(*this, &ParkingBay::parkingImage));
}

void ParkingBay::on_trigger_leave(Collider& other) {
    if (other.object().tag() != tags::kPlayer) return;
    isInParkingPosition = false;
    if (auto* goal = object().get<GuideTarget>()) goal->arrived = false;
    if (UiImage* meter = parkingImage.get()) {
        meter->set_fill_amount(0.0f);
        meter->object().hide();
    }
}

void ParkingBay::ActivateParking() {
    if (UiImage* meter = parkingImage.get()) meter->set_fill_amount(0.0f);
    // Stays set until the next on_start, so the bay parks once and the meter emptied above does
    // not refill while the bus stands in the volume.
    isReadyTostartParking = true;
    for (size_t index = 0; index < Buses.size(); ++index) {
        if (SceneObject* bus = Buses[index].get()) snap_and_freeze(*bus);
        else check_field(false, field_label(*this, &ParkingBay::Buses) + "[" + std::to_string(index) + "]");
    }
    show_parking_camera(true);
    on_parked();
}

// The bay gives x, z and the rotation; the bus keeps its own height. Hidden buses go too.
void ParkingBay::snap_and_freeze(SceneObject& bus) const {
    const Vec3 bay = object().position();
    bus.set_position({bay.x, bus.position().y, bay.z});
    bus.set_rotation(object().rotation());
    set_bus_frozen(bus, true);
}

void ParkingBay::release_buses() {
    for (const Ref<>& bus : Buses)
        if (SceneObject* object = bus.get()) set_bus_frozen(*object, false);
}

void ParkingBay::show_parking_camera(bool parked) {
    set_field_shown(MainCamera, !parked, field_label(*this, &ParkingBay::MainCamera));
    set_field_shown(ParkingCamera, parked, field_label(*this, &ParkingBay::ParkingCamera));
}

void ParkingBay::hide_markers() {
    // Found by position, so the marking has to remain the bay's first child.
    if (SceneObject* marking = object().child(0)) marking->hide();
    if (SceneObject* arrow = object().child(child_names::kArrow)) arrow->hide();
}

void ParkingBay::start_passenger_walk() {
    if (auto* goal = object().get<GuideTarget>()) goal->busy = true;
    SceneObject* characters = object().child(child_names::kCharacters);
    SceneObject* passenger = characters ? characters->child(0) : nullptr;
    if (!passenger) return;
    // Mover and animator are handled separately: if one is missing, that is logged and the other
    // still starts.
    if (PathMover* mover = passenger->get<PathMover>()) mover->set_enabled(true);
    else log_error("scene content: passenger \"" + passenger->name() + "\" has no path mover; it cannot walk");
    if (Animator* animator = passenger->get<Animator>()) animator->set_bool(anim_flags::kWalk, true);
    else log_error("scene content: passenger \"" + passenger->name() + "\" has no animator");
}
