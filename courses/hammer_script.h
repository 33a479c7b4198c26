#pragma once
// A hammer hazard: the player hitting it fails the level, and the camera shakes for 2 s from the
// frame after the hit while the failed ending runs. How the hammer moves is the content's.
#include "platform/behaviour.h"

class HammerScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "HammerScript";
    static constexpr float kShake_s = 2.0f;
    static void describe(Kind<HammerScript>& kind);
    void on_trigger_enter(Collider& other) override;
    void on_frame() override;

    Ref<> cam;  // carries the camera shake component

private:
    void ShakeDisable();
    void set_shake(bool enabled);

    bool iscamshake = false;  // a hit waits for the next frame to start the shake
};
