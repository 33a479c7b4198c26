#pragma once
// The offset rig: keeps its object at the offset from `player` it had when the scene started,
// without turning it.
#include "platform/behaviour.h"
#include "platform/math.h"

class Cameracontroller final : public Behaviour {
public:
    static constexpr const char* kKindName = "Cameracontroller";
    static void describe(Kind<Cameracontroller>& kind);
    void on_start() override;
    void on_after_frame() override;
    // Bound to a view button in scene content; the rig has a single view, so it changes nothing.
    void changeamera() {}

    Ref<> player;

private:
    Vec3 offset{0.0f};
};
