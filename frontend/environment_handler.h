#pragma once
// The second route's environment choice: records the environment, then opens the garage.
#include "platform/behaviour.h"

class EnvironmentHandler final : public Behaviour {
public:
    static constexpr const char* kKindName = "EnvironmentHandler";
    static void describe(Kind<EnvironmentHandler>& kind);
    void EnvironmentButtonClicked(int index);
    void BackButtonClicked();
};
