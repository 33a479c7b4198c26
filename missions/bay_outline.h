#pragma once
// The painted outline of a bay that tells the driver when the bus is in: while a collider with
// the watched tag is inside the bay's trigger volume (on the same object), every visual under
// `Lines` takes the inside colour, and the outside colour again once it has left.
#include <string>

#include "platform/behaviour.h"
#include "platform/components.h"

class BayOutline final : public Behaviour {
public:
    static constexpr const char* kKindName = "BayOutline";
    static void describe(Kind<BayOutline>& kind);
    void on_start() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

    // Filled in by the level template.
    Ref<> Lines;
    std::string WatchedTag = "Player";
    Colour OutsideColour{1.0f, 0.82f, 0.1f, 1.0f};
    Colour InsideColour{0.2f, 0.9f, 0.3f, 1.0f};

    bool is_bus_inside() const { return inside_ > 0; }

private:
    void paint();
    int inside_ = 0;  // watched colliders in the volume: a bus has one, but a count never sticks
};
