#pragma once
// The pause menu: the pause button on the level screen and the pause dialog's resume, restart and
// home buttons. While paused the time scale is 0 and the level clock stands still.
#include "platform/behaviour.h"
#include "platform/scene_object.h"

class PauseMenuScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "PauseMenuScript";
    static void describe(Kind<PauseMenuScript>& kind);
    void on_start() override;

    void PauseButtonClicked();
    void ResumeButtonClicked();
    void RestartButtonClicked();
    void HomeButtonClicked();
    void ShowPauseDailog();
    void HidePauseDialog();

    Ref<> PauseDialog;

    // Read by the level clock each frame.
    static inline bool isGamePaused = false;
};
