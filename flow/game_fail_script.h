#pragma once
// The fail dialog: says why the level failed, and restarts it, goes back to the main menu or
// shows the run just played again.
#include "game/scene_lookup.h"
#include "platform/behaviour.h"
#include "platform/components.h"

class GameFailScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "GameFailScript";
    static void describe(Kind<GameFailScript>& kind);

    void on_start() override;
    void RestartButtonClicked();
    void HomeButtonClicked();
    void ReplayButtonClicked() { ask_to_watch_last_run(engine()); }

    Ref<UiText> FailMessage;  // the reason line; keeps its scene text when no reason was given
};
