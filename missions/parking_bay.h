#pragma once
// What the stop bay and the terminal bay have in common: the buses they bind from "Cars", the fill
// meter that runs while a "Player" collider is in the bay's trigger volume, the snap and freeze of
// every bus once the meter has been full, the camera swap, and the check each frame for the
// passenger's arrival. The twins add what happens once the buses are parked and once the
// passenger has arrived, and their own arrival counter.
//
// One bay's frame, in engine order:
//   physics step  trigger enter/leave of a "Player" collider sets or clears the in-bay flag
//   frame step    meter below full: grows by the frame time; full: ActivateParking
//                 then, the class's counter exactly 1 and not yet finished: DriveBusAgain
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/physics.h"

class ParkingBay : public Behaviour {
public:
    void on_start() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

    // Filled in by the level template.
    Ref<UiImage> parkingImage;  // the fill meter; its object is shown while the bus is in the bay
    Ref<> MainCamera;           // the driving camera
    Ref<> ParkingCamera;        // looks at the parked bus
    std::vector<Ref<>> Buses;   // every bus the bay snaps, freezes and releases

protected:
    template <class Bay>
    static void describe_bay(Kind<Bay>& kind) {
        kind.wants(Callback::scene_start | Callback::frame | Callback::trigger);
        kind.op("DoorOpenButtonClicked", &Bay::DoorOpenButtonClicked);
        kind.shared("PassengerCount", &Bay::PassengerCount);
        kind.field("parkingImage", &Bay::parkingImage);
        kind.field("MainCamera", &Bay::MainCamera);
        kind.field("ParkingCamera", &Bay::ParkingCamera);
        kind.field("Buses", &Bay::Buses);
    }

    // The bay class's arrival counter, one for all bays of the class.
    virtual int& passenger_count() = 0;
    // The end of ActivateParking: the buses are snapped and frozen and the cameras swapped.
    virtual void on_parked() = 0;
    // Runs once, in the first frame whose check finds the counter at exactly 1.
    virtual void DriveBusAgain() = 0;

    // Enables the walk of the first child of the bay's child "Characters".
    void start_passenger_walk();
    // Parked: the parking camera is the one shown; otherwise the driving camera is.
    void show_parking_camera(bool parked);
    void release_buses();
    // Hides child 0 of the bay and its child "arrow".
    void hide_markers();

    bool isPassengerIsInTheBus = false;  // finished: guards DriveBusAgain against a second run

private:
    void bind_buses();
    void ActivateParking();
    void snap_and_freeze(SceneObject& bus) const;

    bool isInParkingPosition = false;    // a "Player" collider is in the trigger volume
    bool isReadyTostartParking = false;  // the buses are parked; the meter stops
};
