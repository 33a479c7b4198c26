#include "content/settings_panel.h"

#include <string>

#include "content/frontend_kit.h"
#include "content/ui_kit.h"
#include "frontend/settings_panel_script.h"
#include "platform/engine.h"

namespace {
// Above the pause menu and the menu's dialogs, below the exit prompt.
constexpr int kSettingsLayer = 15;
constexpr Vec2 kPanelSize_px{1160.0f, 590.0f};
constexpr float kSettingsX = -290.0f, kKeysX = 290.0f;

const char* const kSettingNames[] = {"Music", "Effects", "Quality", "Full screen", "FPS counter", "Speed units", "Steering"};
static_assert(std::size(kSettingNames) == PlayerSettings::kSettings);

// One setting to a row: its name, a lower button, its value (with a slider under a volume) and a
// raise button. A choice or switch goes round either way.
void build_setting_row(Engine& engine, SceneObject& panel, SettingsPanelScript& script, int index) {
    const float y = -180.0f + 62.0f * index;
    const std::string name = kSettingNames[index];
    UiText& label = ui_text(engine, &panel, "Setting " + name, name, ui_centre(kSettingsX - 165, y, 290, 50), 28.0f);
    label.align = TextAlign::left;
    ui_button(engine, &panel, name + " Lower", "-", ui_centre(kSettingsX + 25, y, 64, 52),
              {bind_operation(script, "LowerClicked", index)});
    const bool volume = index < 2;
    script.values[index] = &ui_text(engine, &panel, name + " Value", "", ui_centre(kSettingsX + 125, y - (volume ? 10 : 0), 130, 40), 26.0f);
    if (volume) {
        auto& slider = engine.create(name + " Slider", &panel).add<UiSlider>();
        slider.rect = ui_centre(kSettingsX + 125, y + 16, 120, 14);
        script.volumeSliders[index] = &slider;
    }
    ui_button(engine, &panel, name + " Raise", "+", ui_centre(kSettingsX + 225, y, 64, 52),
              {bind_operation(script, "RaiseClicked", index)});
}

// One action to a row: its name and a button showing its key, pressed to bind another.
void build_key_row(Engine& engine, SceneObject& panel, SettingsPanelScript& script, int index) {
    const float y = -192.0f + 39.0f * index;
    const std::string name(PlayerSettings::action_name(Action(index)));
    UiText& label = ui_text(engine, &panel, "Action " + name, name, ui_centre(kKeysX - 110, y, 260, 36), 24.0f);
    label.align = TextAlign::left;
    script.keyButtons[index] = &ui_button(engine, &panel, "Key " + name, "", ui_centre(kKeysX + 140, y, 190, 37),
                                          {bind_operation(script, "BindKeyClicked", index)}, palette::kGrey);
}
}  // namespace

SettingsPanelScript& build_settings_panel(Engine& engine, SceneObject& opener) {
    auto& script = engine.create("Settings").add<SettingsPanelScript>();
    SceneObject& panel = build_dialog(engine, "Settings Panel", "Settings", kPanelSize_px);
    for (int i = 0; i < PlayerSettings::kSettings; ++i) build_setting_row(engine, panel, script, i);
    for (int i = 0; i < PlayerSettings::kActions; ++i) build_key_row(engine, panel, script, i);
    ui_button(engine, &panel, "Settings Defaults", "Defaults", ui_centre(-150, 245, 240, 64),
              {bind_operation(script, "ResetSettingsClicked")}, palette::kStop);
    ui_button(engine, &panel, "Settings Back", "Back", ui_centre(150, 245, 240, 64),
              {bind_operation(script, "CloseSettingsClicked")}, palette::kGo);
    raise_dialog(panel, kSettingsLayer);
    script.Panel = panel;
    script.Opener = opener;
    return script;
}
