#pragma once
// The splash's logo. `next` moves on to the main menu; the splash content decides when it runs.
#include "platform/behaviour.h"

class logo final : public Behaviour {
public:
    static constexpr const char* kKindName = "logo";
    static void describe(Kind<logo>& kind);
    void next();
};
