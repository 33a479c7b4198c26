/*
 * Shows the player's settings and passes each change on to the engine's PlayerSettings, keeping no
 * copy of its own. While the panel is shown, on_frame first takes in dragged sliders and then
 * rewrites the texts and button labels from the settings. The click handlers therefore only change
 * settings or start a wait for an input, and the next frame displays the result.
 */
#include "frontend/settings_panel_script.h"

#include <cmath>
#include <string>

#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/log.h"

BUSDRIVE_REGISTER_BEHAVIOUR(SettingsPanelScript);

void SettingsPanelScript::describe(Kind<SettingsPanelScript>& kind) {
    kind.wants(Callback::frame);
    kind.op("SettingsButtonClicked", &SettingsPanelScript::SettingsButtonClicked);
    kind.op("CloseSettingsClicked", &SettingsPanelScript::CloseSettingsClicked);
    kind.op("LowerClicked", &SettingsPanelScript::LowerClicked);
    kind.op("RaiseClicked", &SettingsPanelScript::RaiseClicked);
    kind.op("BindKeyClicked", &SettingsPanelScript::BindKeyClicked);
    kind.op("BindPadClicked", &SettingsPanelScript::BindPadClicked);
    kind.op("ResetSettingsClicked", &SettingsPanelScript::ResetSettingsClicked);
    kind.field("Panel", &SettingsPanelScript::Panel);
    kind.field("Opener", &SettingsPanelScript::Opener);
}

// A reference into the engine's services, so a change made through it is at once what other
// readers of the settings see.
PlayerSettings& SettingsPanelScript::settings() { return engine().services().settings; }

std::string SettingsPanelScript::value_text(Setting setting, int value) {
    switch (setting) {
        case Setting::music_volume:
        case Setting::effects_volume:
        case Setting::steer_sensitivity: return std::to_string(value) + " %";
        // Any value other than low or high reads as "Auto".
        case Setting::quality: return value == int(QualitySetting::low) ? "Low" : value == int(QualitySetting::high) ? "High" : "Auto";
        case Setting::speed_in_mph: return value ? "mph" : "km/h";
        case Setting::touch_wheel: return value ? "Wheel" : "Arrows";
        // The remaining settings are plain switches: 0 is "Off", any other value "On".
        default: return value ? "On" : "Off";
    }
}

// Driving and steering take a stick or trigger pushed as well as a button.
std::string SettingsPanelScript::awaiting_pad_text(Action action) {
    return PadBindings::takes_axis(action) ? "Press or push" : "Press a button";
}

// These numbers must match the order of `sliders`; follow_sliders skips a setting that gives -1.
int SettingsPanelScript::slider_index(Setting setting) {
    switch (setting) {
        case Setting::music_volume: return 0;
        case Setting::effects_volume: return 1;
        case Setting::steer_sensitivity: return 2;
        default: return -1;
    }
}

void SettingsPanelScript::on_frame() {
    SceneObject* panel = Panel.object();
    if (!panel || !panel->is_shown()) return;
    SceneObject* opener = Opener.object();
    // An unset opener counts as gone, so the panel stays open only with Opener bound and shown.
    // Closing through the handler also drops a pending wait for an input.
    if (!opener || !opener->is_shown()) return CloseSettingsClicked();
    // Before the texts are written, so a dragged value appears in its text in the same frame.
    follow_sliders();
    const PlayerSettings& now = settings();
    for (int i = 0; i < PlayerSettings::kSettings; ++i)
        if (UiText* text = values[i].get()) text->text = value_text(Setting(i), now.get(Setting(i)));
    for (int i = 0; i < PlayerSettings::kActions; ++i) {
        // While nothing is awaited the optional is empty and equals no action, so each button
        // shows its current binding.
        if (UiButton* button = keyButtons[i].get())
            button->label = now.awaiting_key == Action(i) ? "Press a key" : PlayerSettings::key_label(now.key_for(Action(i)));
        if (UiButton* button = padButtons[i].get())
            button->label = now.awaiting_pad == Action(i) ? awaiting_pad_text(Action(i)) : PadBindings::label(now.pad.input_for(Action(i)));
    }
}

// A dragged slider sets its setting (in whole steps of one); the others show theirs.
void SettingsPanelScript::follow_sliders() {
    for (int i = 0; i < PlayerSettings::kSettings; ++i) {
        const int index = slider_index(Setting(i));
        UiSlider* slider = index >= 0 ? sliders[index].get() : nullptr;
        if (!slider) continue;
        // Rounded to the nearest whole number: a handle at 79.6 sets 80.
        const int dragged = int(std::lround(slider->value));
        // Set only when the rounded value differs, so holding the handle still does not store the
        // same value every frame.
        if (slider->is_held && dragged != settings().get(Setting(i))) settings().set(Setting(i), dragged);
        // Only a released slider is written to. Doing so during a drag would pull the handle to
        // whole steps; on release, 79.6 settles at 80. This also moves the handle after
        // LowerClicked, RaiseClicked or a reset.
        if (!slider->is_held) slider->value = float(settings().get(Setting(i)));
    }
}

void SettingsPanelScript::SettingsButtonClicked() {
    play_click_sound(engine());
    if (SceneObject* panel = Panel.object()) panel->show();
    on_frame();  // right from the first frame shown
}

// The waits end with the panel, so a key pressed later in the menu or in play is not taken as a
// binding.
void SettingsPanelScript::CloseSettingsClicked() {
    settings().awaiting_key.reset();
    settings().awaiting_pad.reset();
    if (SceneObject* panel = Panel.object()) panel->hide();
}

void SettingsPanelScript::step(int setting, int direction) {
    play_click_sound(engine());
    // The number comes from the button's binding as a plain int, so it is checked before the cast
    // to Setting; a bad one is logged and changes nothing.
    if (setting < 0 || setting >= PlayerSettings::kSettings) return log_error("settings: no setting " + std::to_string(setting));
    settings().step(Setting(setting), direction);
}

void SettingsPanelScript::LowerClicked(int setting) { step(setting, -1); }
void SettingsPanelScript::RaiseClicked(int setting) { step(setting, 1); }

// One binding is awaited at a time: pressing another binding button moves the wait there.
void SettingsPanelScript::await_binding(int action, std::optional<Action> PlayerSettings::*awaiting) {
    play_click_sound(engine());
    // Checked before the resets, so a bad number leaves a wait already running untouched.
    if (action < 0 || action >= PlayerSettings::kActions) return log_error("settings: no action " + std::to_string(action));
    settings().awaiting_key.reset();
    settings().awaiting_pad.reset();
    // The member pointer picks which wait to start, key or gamepad; with both cleared just above,
    // only this one is set.
    settings().*awaiting = Action(action);
}

void SettingsPanelScript::BindKeyClicked(int action) { await_binding(action, &PlayerSettings::awaiting_key); }
void SettingsPanelScript::BindPadClicked(int action) { await_binding(action, &PlayerSettings::awaiting_pad); }

void SettingsPanelScript::ResetSettingsClicked() {
    play_click_sound(engine());
    // Any wait is dropped first, so the next input cannot overwrite a binding that was just reset.
    settings().awaiting_key.reset();
    settings().awaiting_pad.reset();
    settings().reset_to_defaults();
}
