#pragma once
// The flagged-down car's driver on foot. When the character first comes out (is shown) it starts
// at the car's door, wherever the car was halted, and walks to the bus's door at the challan
// position; on arrival it boards (is hidden) and the next part of the level is shown. The guide
// stops pointing at the car as soon as its driver comes out.
//
// Sits on the passenger character beside its path mover (created switched off) and animator.
#include "platform/behaviour.h"

class PassengerBoarding final : public Behaviour {
public:
    static constexpr const char* kKindName = "PassengerBoarding";
    static void describe(Kind<PassengerBoarding>& kind);
    void on_start() override;
    void on_frame() override;

    // Filled in by the level template.
    Ref<> from;          // a marker at the car's door, riding with the car
    Ref<> to;            // a marker at the bus's door, beside the challan position
    Ref<> nextMission;   // shown once the passenger is on board; may be empty
    Ref<> carGoal;       // the guide's goal at the car, hidden once the driver comes out; may be empty
    Ref<> pullOutGoal;   // the guide's way out round the car, shown once the driver is on board; may be empty

    bool has_boarded() const { return boarded_; }

private:
    bool boarded_ = false;
};
