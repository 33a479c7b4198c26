#pragma once
// A camera marker that scene content may carry. It keeps no state and changes nothing: the
// driving views belong to the chase camera.
#include "platform/behaviour.h"

class CameraSettingScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "CameraSettingScript";
    static void describe(Kind<CameraSettingScript>& kind);
};
