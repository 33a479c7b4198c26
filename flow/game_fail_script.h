#pragma once
// The fail dialog: says why the level failed, and restarts it or goes back to the main menu.
#include "platform/behaviour.h"
#include "platform/components.h"

class GameFailScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "GameFailScript";
    static void describe(Kind<GameFailScript>& kind);

    void on_start() override;
    void RestartButtonClicked();
    void HomeButtonClicked();

    Ref<UiText> FailMessage;  // the reason line; keeps its scene text when no reason was given
};
