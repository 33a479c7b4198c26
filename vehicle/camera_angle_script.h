#pragma once
// A camera marker that scene content may carry. It keeps no state and changes nothing: the
// driving views belong to the chase camera.
#include "platform/behaviour.h"

class CameraAngleScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "CameraAngleScript";
    static void describe(Kind<CameraAngleScript>& kind);
};
