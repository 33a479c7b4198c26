#pragma once
// A traffic car the bus can flag down. When the bus's "sitcar" collider comes up into the car's
// trigger volume the car halts, the stop-car button appears and the car becomes the one the
// button acts on; pressing it shows that car's parking path and keeps it halted. When the bus
// leaves, the car drives on; if the parking path was still showing, the stop is abandoned: the
// path goes, the flagged car drives on and the button's image comes back for the next car.
// A car met on the way (`onlyDuringPoliceStop`) still becomes the one the button acts on, but
// drives on past the bus unless its button is pressed, and shows its button only while a police
// stop is under way with its car not yet flagged down: on any other step the button would halt a
// car nothing asks for. Once a car has been flagged down and the stop is over, coming up to it
// again halts it but offers no button.
//
// Once the stop is over (its driver has boarded the bus) the car is an ordinary car again: it no
// longer halts for the bus coming up behind it, so a bus that backed away from it and follows it
// up the lane is not held up behind it again and again.
//
// Lives on the car's own object, beside its path mover and its trigger volume.
#include "platform/behaviour.h"
#include "missions/passenger_boarding.h"
#include "platform/components.h"

class TrafficStop final : public Behaviour {
public:
    static constexpr const char* kKindName = "TrafficStop";
    static void describe(Kind<TrafficStop>& kind);
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

    // The stop-car button's press: acts on the car in TrafficCar, whichever stop it is bound to.
    void StopCarClicked();
    // Switch the wheel spinner of `car` off and on.
    void WheelRotationFalse();
    void WheelRotationTrue();

    // Filled in by the level template.
    Ref<> stopcarButton;             // hidden until the bus comes up to the car
    Ref<UiImage> stopcarbuttonimage; // off once the button has been used
    Ref<> parkingpath;               // the path StopCarClicked shows for this car
    Ref<> car;                       // this stop's own car, whose wheels it switches
    bool onlyDuringPoliceStop = false;  // a passing car's: its button waits for a police stop
    Ref<PassengerBoarding> driver;   // a police stop's car's driver; set: the stop is over once
                                     // they have boarded the bus

    // The car the bus came up to last; never cleared.
    static inline Ref<> TrafficCar;

private:
    void set_wheels_spinning(bool spinning);
    bool is_button_wanted() const;
    bool is_stop_over() const;
};
