#pragma once
// The settings panel, opened from the main menu and the pause menu: music and effects volume,
// rendering quality, full screen, the frames-per-second counter, speed units, steering
// sensitivity, the touch steering and the keyboard key and gamepad input of every action. Every
// change is stored at once (see PlayerSettings) and the panel's texts follow the stored values, so
// F8 and F11 show here too. A key button waits for the next key pressed, a gamepad button for the
// next gamepad button pressed or stick or trigger pushed (the window binds them; Escape or B gives
// up). The percentages have sliders: while one is dragged its value is the setting's.
#include <array>
#include <optional>

#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/player_settings.h"
#include "platform/scene_object.h"

class SettingsPanelScript final : public Behaviour {
public:
    static constexpr const char* kKindName = "SettingsPanelScript";
    static void describe(Kind<SettingsPanelScript>& kind);
    void on_frame() override;

    void SettingsButtonClicked();
    void CloseSettingsClicked();
    void LowerClicked(int setting);
    void RaiseClicked(int setting);
    void BindKeyClicked(int action);
    void BindPadClicked(int action);
    void ResetSettingsClicked();

    Ref<> Panel;
    // What the panel was opened over; when it goes (the pause menu resumes), the panel goes too.
    Ref<> Opener;
    std::array<Ref<UiText>, PlayerSettings::kSettings> values;
    std::array<Ref<UiSlider>, 3> sliders;  // music, effects, steering sensitivity
    std::array<Ref<UiButton>, PlayerSettings::kActions> keyButtons;
    std::array<Ref<UiButton>, PlayerSettings::kActions> padButtons;

    // Which of `sliders` shows `setting`; -1 for a setting without one.
    static int slider_index(Setting setting);

    // The text shown for a setting's value ("80 %", "Auto", "On", "mph").
    static std::string value_text(Setting setting, int value);
    // What a gamepad button says while it waits for the new input.
    static std::string awaiting_pad_text(Action action);

private:
    PlayerSettings& settings();
    void step(int setting, int direction);
    void follow_sliders();
    void await_binding(int action, std::optional<Action> PlayerSettings::*awaiting);
};
