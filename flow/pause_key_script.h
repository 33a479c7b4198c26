#pragma once
// The pause key on the level screen: P or Escape (the phone's back key) pauses a running level
// through the pause menu and resumes a paused one. The window also calls pause_running_level when
// it loses focus, as a phone game pauses when it goes to the background.
#include "platform/behaviour.h"

class PauseKeyScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "PauseKeyScript";
    static void describe(Kind<PauseKeyScript>& kind);
    void on_frame() override;
};

// Pauses through the first pause menu if a level is running and not yet paused or over.
void pause_running_level(Engine& engine);
