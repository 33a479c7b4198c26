#pragma once
// A trigger volume across the road that sets waiting traffic off when the bus reaches it: the
// first "sitcar" collider to enter switches on the listed cars' path movers (created switched
// off), so a car the bus is meant to catch up with starts just ahead of it.
#include <vector>

#include "platform/behaviour.h"

class StartLine final : public Behaviour {
public:
    static constexpr const char* kKindName = "StartLine";
    static void describe(Kind<StartLine>& kind);
    void on_trigger_enter(Collider& other) override;

    // Filled in by the level template.
    std::vector<Ref<>> cars;

    bool has_started_cars() const { return crossed_; }

private:
    bool crossed_ = false;
};
