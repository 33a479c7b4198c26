#pragma once
// A stop zone: a trigger volume that halts every traffic car (a collider on an object tagged
// "trafficstop") entering it, until that car leaves it. A zone that never moves off a halted car
// never lets it go; a traffic light carries its zone out of the lane to release the queue.
// While any car enters or leaves a zone, the wheels of every flaggable car stop or spin again.
#include "platform/behaviour.h"

class carsstop final : public Behaviour {
public:
    static constexpr const char* kKindName = "carsstop";
    static void describe(Kind<carsstop>& kind);
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

private:
    void switch_all_wheels(bool spinning);
};
