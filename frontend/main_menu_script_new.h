#pragma once
// The main menu, the hub that every return from a level or the garage comes back to. It starts
// the advertising service and its top banner, offers Play (the level list), the sound setting, a
// rating prompt that comes back every third start until the player rates, the store links and
// an exit confirmation that Escape (the Android back key) also opens. It owns the mute flag.
#include <array>
#include <vector>

#include "game/shared_values.h"
#include "platform/behaviour.h"
#include "platform/scene_object.h"

class MainMenuScriptNew final : public Behaviour {
public:
    static constexpr const char* kKindName = "MainMenuScriptNew";
    // The rating prompt opens on every start whose count is a multiple of this.
    static constexpr int kRatePromptEvery = 3;
    static void describe(Kind<MainMenuScriptNew>& kind);
    void on_start() override;
    void on_frame() override;

    void PlayButtonClicked();
    void BackButtonClicked();
    void ShowRateDialog();
    void LikeButtonClicked();
    void LaterButtonClicked();
    void ShowExitDialog();
    void QuitButtonClicked();
    void YesButtonClicked();
    void NoButtonClicked();
    void MoreAppsButtonClicked();
    void SettingButtonClicked();
    void ONButtonClicked();
    void OFFButtonClicked();
    void SoundCloseButtonClicked();
    void LogoDisabled();
    void mainbtnenabled();

    Ref<> MainMenuButtons;
    Ref<> RateUsDialog;
    Ref<> ExitDialog;
    Ref<> SoundDialog;
    Ref<> LevelSelection;
    std::array<Ref<>, 2> tick;  // 0 beside ON, 1 beside OFF
    Ref<> mainmenuesound;
    // True means sound OFF, despite the name. Never stored: every launch starts with sound on.
    static inline bool& isSoundOn = SharedValues::isSoundOn;
    // Set by a screen that sends the player to the level list (a next level that cannot be
    // played); the next start opens the list and clears it.
    static inline bool& openLevelList = SharedValues::openLevelList;
    Ref<> logo;
    // What the back key presses before it asks to quit: the first of these that is shown, each
    // closing the panel or dialog it sits on (the level list's Back, a dialog's close button).
    std::vector<Ref<>> BackKeyButtons;

private:
    int main = 0;  // "main" as read on scene start: 1 once the player has come Home from a level
};
