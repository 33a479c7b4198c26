#pragma once
// Resets the star image it sits on to opaque white, on a button press or an animation event.
#include "platform/behaviour.h"

class starcolor final : public Behaviour {
public:
    static constexpr const char* kKindName = "starcolor";
    static void describe(Kind<starcolor>& kind);
    void SetColor();
};
