#pragma once
// The fail dialog: restart the level or go back to the main menu.
#include "platform/behaviour.h"

class GameFailScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "GameFailScript";
    static void describe(Kind<GameFailScript>& kind);

    void RestartButtonClicked();
    void HomeButtonClicked();
};
