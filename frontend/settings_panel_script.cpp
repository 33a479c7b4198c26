#include "frontend/settings_panel_script.h"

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
    kind.op("ResetSettingsClicked", &SettingsPanelScript::ResetSettingsClicked);
    kind.field("Panel", &SettingsPanelScript::Panel);
    kind.field("Opener", &SettingsPanelScript::Opener);
}

PlayerSettings& SettingsPanelScript::settings() { return engine().services().settings; }

std::string SettingsPanelScript::value_text(Setting setting, int value) {
    switch (setting) {
        case Setting::music_volume:
        case Setting::effects_volume:
        case Setting::steer_sensitivity: return std::to_string(value) + " %";
        case Setting::quality: return value == int(QualitySetting::low) ? "Low" : value == int(QualitySetting::high) ? "High" : "Auto";
        case Setting::speed_in_mph: return value ? "mph" : "km/h";
        default: return value ? "On" : "Off";
    }
}

void SettingsPanelScript::on_frame() {
    SceneObject* panel = Panel.object();
    if (!panel || !panel->is_shown()) return;
    SceneObject* opener = Opener.object();
    if (!opener || !opener->is_shown()) return CloseSettingsClicked();
    const PlayerSettings& now = settings();
    for (int i = 0; i < PlayerSettings::kSettings; ++i)
        if (UiText* text = values[i].get()) text->text = value_text(Setting(i), now.get(Setting(i)));
    for (int i = 0; i < 2; ++i)
        if (UiSlider* slider = volumeSliders[i].get()) slider->value = float(now.get(Setting(i))) / 100.0f;
    for (int i = 0; i < PlayerSettings::kActions; ++i)
        if (UiButton* button = keyButtons[i].get())
            button->label = now.awaiting_key == Action(i) ? "Press a key" : PlayerSettings::key_label(now.key_for(Action(i)));
}

void SettingsPanelScript::SettingsButtonClicked() {
    play_click_sound(engine());
    if (SceneObject* panel = Panel.object()) panel->show();
    on_frame();  // right from the first frame shown
}

void SettingsPanelScript::CloseSettingsClicked() {
    settings().awaiting_key.reset();
    if (SceneObject* panel = Panel.object()) panel->hide();
}

void SettingsPanelScript::step(int setting, int direction) {
    play_click_sound(engine());
    if (setting < 0 || setting >= PlayerSettings::kSettings) return log_error("settings: no setting " + std::to_string(setting));
    settings().step(Setting(setting), direction);
}

void SettingsPanelScript::LowerClicked(int setting) { step(setting, -1); }
void SettingsPanelScript::RaiseClicked(int setting) { step(setting, 1); }

void SettingsPanelScript::BindKeyClicked(int action) {
    play_click_sound(engine());
    if (action < 0 || action >= PlayerSettings::kActions) return log_error("settings: no action " + std::to_string(action));
    settings().awaiting_key = Action(action);
}

void SettingsPanelScript::ResetSettingsClicked() {
    play_click_sound(engine());
    settings().awaiting_key.reset();
    settings().reset_to_defaults();
}
