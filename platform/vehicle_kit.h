#pragma once
// The vehicle kit: wheel-raycast driving physics for the buses and the chase camera that follows
// the driven one. The on-screen driving controls call the controller's operations directly.
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/physics.h"

// Follows `target` smoothly from behind and above; does nothing while the slot is empty.
// The camera switch cycles chase, cockpit and top views.
class ChaseCamera final : public Behaviour {
public:
    static constexpr const char* kKindName = "ChaseCamera";
    static void describe(Kind<ChaseCamera>& kind);
    void on_start() override;
    void on_after_frame() override;

    Ref<> target;
    float distance_m = 14.0f;
    float height_m = 5.5f;
    float follow_rate = 4.0f;  // how quickly the camera closes on its wanted placement, per second
};
