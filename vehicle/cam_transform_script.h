#pragma once
// The camera placer: puts the scene's main camera at the marker under `Ball` once, when the scene
// starts, and logs the presses of the left button.
#include "platform/behaviour.h"

class CamTransformScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "CamTransformScript";
    static void describe(Kind<CamTransformScript>& kind);
    void on_start() override;
    void LeftDown();
    void LeftUp();

    Ref<> Ball;  // its child 0 marks where the main camera goes

private:
    bool isLeft = false;  // logged on every change; the camera does not move on these presses
};
