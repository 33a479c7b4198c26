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
constexpr float kSettingsX = -290.0f;
constexpr float kActionX = 140.0f, kKeyX = 320.0f, kPadX = 480.0f;

const char* const kSettingNames[] = {"Music", "Effects", "Quality", "Full screen", "FPS counter", "Speed units", "Steering",
                                     "Touch steering"};
static_assert(std::size(kSettingNames) == PlayerSettings::kSettings);

// One setting to a row: its name, a lower button, its value (with a slider under a percentage,
// dragged by mouse or finger) and a raise button. A choice or switch goes round either way.
void build_setting_row(Engine& engine, SceneObject& panel, SettingsPanelScript& script, int index) {
    const float y = -190.0f + 54.0f * index;
    const std::string name = kSettingNames[index];
    UiText& label = ui_text(engine, &panel, "Setting " + name, name, ui_centre(kSettingsX - 165, y, 290, 46), 28.0f);
    label.align = TextAlign::left;
    ui_button(engine, &panel, name + " Lower", "-", ui_centre(kSettingsX + 25, y, 60, 46),
              {bind_operation(script, "LowerClicked", index)});
    const int slider = SettingsPanelScript::slider_index(Setting(index));
    script.values[index] = &ui_text(engine, &panel, name + " Value", "", ui_centre(kSettingsX + 125, y - (slider >= 0 ? 9 : 0), 130, 30), 26.0f);
    if (slider >= 0) {
        auto& bar = engine.create(name + " Slider", &panel).add<UiSlider>();
        bar.rect = ui_centre(kSettingsX + 125, y + 15, 120, 14);
        bar.min_value = float(PlayerSettings::lowest(Setting(index)));
        bar.max_value = float(PlayerSettings::highest(Setting(index)));
        bar.draggable = true;
        script.sliders[slider] = &bar;
    }
    ui_button(engine, &panel, name + " Raise", "+", ui_centre(kSettingsX + 225, y, 60, 46),
              {bind_operation(script, "RaiseClicked", index)});
}

// One action to a row: its name and two buttons showing its key and its gamepad input, each
// pressed to bind another.
void build_action_row(Engine& engine, SceneObject& panel, SettingsPanelScript& script, int index) {
    const float y = -192.0f + 39.0f * index;
    const std::string name(PlayerSettings::action_name(Action(index)));
    UiText& label = ui_text(engine, &panel, "Action " + name, name, ui_centre(kActionX, y, 200, 36), 22.0f);
    label.align = TextAlign::left;
    script.keyButtons[index] = &ui_button(engine, &panel, "Key " + name, "", ui_centre(kKeyX, y, 140, 37),
                                          {bind_operation(script, "BindKeyClicked", index)}, palette::kGrey);
    script.padButtons[index] = &ui_button(engine, &panel, "Pad " + name, "", ui_centre(kPadX, y, 170, 37),
                                          {bind_operation(script, "BindPadClicked", index)}, palette::kGrey);
}
}  // namespace

SettingsPanelScript& build_settings_panel(Engine& engine, SceneObject& opener) {
    auto& script = engine.create("Settings").add<SettingsPanelScript>();
    SceneObject& panel = build_dialog(engine, "Settings Panel", "Settings", kPanelSize_px);
    for (int i = 0; i < PlayerSettings::kSettings; ++i) build_setting_row(engine, panel, script, i);
    // The column heads stand beside the title, where the panel has room for them.
    ui_text(engine, &panel, "Settings Keyboard Head", "Keyboard", ui_centre(kKeyX, -240, 140, 30), 22.0f, palette::kGold);
    ui_text(engine, &panel, "Settings Gamepad Head", "Gamepad", ui_centre(kPadX, -240, 170, 30), 22.0f, palette::kGold);
    for (int i = 0; i < PlayerSettings::kActions; ++i) build_action_row(engine, panel, script, i);
    ui_button(engine, &panel, "Settings Defaults", "Defaults", ui_centre(-135, 245, 220, 64),
              {bind_operation(script, "ResetSettingsClicked")}, palette::kStop);
    ui_button(engine, &panel, "Settings Back", "Back", ui_centre(135, 245, 220, 64),
              {bind_operation(script, "CloseSettingsClicked")}, palette::kGo)
        .answers_back = true;
    raise_dialog(panel, kSettingsLayer);
    script.Panel = panel;
    script.Opener = opener;
    return script;
}
