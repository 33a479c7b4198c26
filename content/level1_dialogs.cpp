#include "content/level1_dialogs.h"

#include "content/frontend_kit.h"
#include "content/settings_panel.h"
#include "content/ui_kit.h"
#include "effects/button_rotate.h"
#include "effects/starcolor.h"
#include "flow/game_complete_script.h"
#include "flow/game_fail_script.h"
#include "flow/objective_dialog_script.h"
#include "flow/pause_menu_script.h"
#include "frontend/settings_panel_script.h"

namespace {
constexpr float kDialogWidth_px = 640.0f;
constexpr float kDialogHeight_px = 440.0f;
constexpr float kButtonWidth_px = 200.0f;
constexpr float kButtonHeight_px = 80.0f;
constexpr Colour kEmptyStar{0.25f, 0.28f, 0.36f, 1.0f};

// Dialogs draw above the driving interface, the bay's door button and the gauge, dim them and take
// every press meant for them.
constexpr int kDialogLayer = 10;

SceneObject& dialog_panel(Engine& engine, SceneObject* canvas, const char* name, const char* heading,
                          Colour heading_colour) {
    SceneObject& panel = covering_panel(engine, canvas, name);
    ui_text(engine, &panel, std::string(name) + " Heading", heading, ui_centre(0, -170, 560, 70), 52.0f,
            heading_colour);
    return panel;
}

UiRect button_at(float offset_x, float offset_y) {
    return ui_centre(offset_x, offset_y, kButtonWidth_px, kButtonHeight_px);
}
}  // namespace

SceneObject& covering_panel(Engine& engine, SceneObject* canvas, const char* name) {
    SceneObject& panel = ui_panel(engine, canvas, name, ui_centre(0, 0, kDialogWidth_px, kDialogHeight_px));
    panel.get<UiImage>()->layer = kDialogLayer;
    build_backdrop(engine, &panel, std::string(name) + " Backdrop", frontend_colours::kDim).layer = kDialogLayer - 1;
    build_press_blocker(engine, &panel, std::string(name) + " Blocker").layer = kDialogLayer - 1;
    return panel;
}

ObjectiveDialogWidgets build_objective_dialog(Engine& engine, SceneObject* canvas) {
    SceneObject& dialog = covering_panel(engine, canvas, "ObjectiveDialog");
    auto& script = dialog.add<ObjectiveDialogScript>();
    ObjectiveDialogWidgets widgets{&dialog, nullptr, nullptr, nullptr};
    widgets.title = &ui_text(engine, &dialog, "LevelTitle", "", ui_centre(0, -160, 560, 70), 52.0f, palette::kGold);
    ui_text(engine, &dialog, "ObjectiveHeading", "Objective", ui_centre(0, -85, 560, 40), 28.0f, palette::kGrey);
    widgets.objective = &ui_text(engine, &dialog, "ObjectiveText", "", ui_centre(0, -40, 580, 50), 34.0f);
    ui_text(engine, &dialog, "TargetLabel", "Target", ui_centre(-80, 30, 200, 50), 32.0f, palette::kGrey);
    widgets.target = &ui_text(engine, &dialog, "TargetText", "", ui_centre(80, 30, 200, 50), 36.0f, palette::kGold);
    UiButton& ok = ui_button(engine, &dialog, "OkButton", "OK", button_at(0, 140),
                             {bind_operation(script, "OkButtonClicked")}, palette::kGo);
    script.ObjectiveDialog = dialog;
    script.ok = ok.object();
    return widgets;
}

SceneObject& build_complete_dialog(Engine& engine, SceneObject* canvas, UiText*& reward_text) {
    SceneObject& dialog = dialog_panel(engine, canvas, "GameCompleteDialog", "Level Complete", palette::kGold);
    auto& script = dialog.add<GameCompleteScript>();
    const float star_x[] = {-120.0f, 0.0f, 120.0f};
    const float star_y[] = {-60.0f, -80.0f, -60.0f};
    for (int i = 0; i < 3; ++i) {
        // An empty slot under each star, so one or two stars still read as "out of three".
        ui_image(engine, &dialog, "StarSlot" + std::to_string(i + 1), "star", ui_centre(star_x[i], star_y[i], 100, 100),
                 kEmptyStar);
        UiImage& star = ui_image(engine, &dialog, "Star" + std::to_string(i + 1), "star",
                                 ui_centre(star_x[i], star_y[i], 100, 100), palette::kGold);
        star.object().hide();
        star.object().add<starcolor>();
        script.stars.push_back(star.object());
    }
    // A spinning badge in the corner: pressing it makes the gold stars shine white.
    UiButton& shine = ui_button(engine, &dialog, "ShineButton", "", ui_centre(265, -165, 70, 70), {}, palette::kGold);
    shine.sprite = "star";
    for (const Ref<>& star : script.stars) shine.on_press.push_back(bind_operation(*star->get<starcolor>(), "SetColor"));
    shine.object().add<buttonRotate>();
    ui_text(engine, &dialog, "RewardLabel", "Reward", ui_centre(-80, 40, 200, 50), 32.0f, palette::kGrey);
    reward_text = &ui_text(engine, &dialog, "RewardText", "0", ui_centre(80, 40, 200, 50), 36.0f, palette::kGold);
    ui_button(engine, &dialog, "CompleteHomeButton", "Home", button_at(-120, 140),
              {bind_operation(script, "HomeButtonClicked")});
    ui_button(engine, &dialog, "NextButton", "Next", button_at(120, 140),
              {bind_operation(script, "NextButtonClicked")}, palette::kGo);
    dialog.hide();
    return dialog;
}

SceneObject& build_fail_dialog(Engine& engine, SceneObject* canvas) {
    SceneObject& dialog = dialog_panel(engine, canvas, "GameFailDialog", "Level Failed", palette::kStop);
    auto& script = dialog.add<GameFailScript>();
    script.FailMessage = &ui_text(engine, &dialog, "FailMessage", "Better luck next time!", ui_centre(0, -40, 580, 50), 30.0f);
    ui_button(engine, &dialog, "FailHomeButton", "Home", button_at(-120, 120),
              {bind_operation(script, "HomeButtonClicked")});
    ui_button(engine, &dialog, "FailRestartButton", "Restart", button_at(120, 120),
              {bind_operation(script, "RestartButtonClicked")}, palette::kGo);
    dialog.hide();
    return dialog;
}

SceneObject& build_pause_dialog(Engine& engine, SceneObject* canvas, PauseMenuScript& pause_menu) {
    SceneObject& dialog = dialog_panel(engine, canvas, "PauseDialog", "Paused", palette::kWhite);
    ui_button(engine, &dialog, "ResumeButton", "Resume", button_at(0, -50),
              {bind_operation(pause_menu, "ResumeButtonClicked")}, palette::kGo);
    ui_button(engine, &dialog, "PauseRestartButton", "Restart", button_at(0, 50),
              {bind_operation(pause_menu, "RestartButtonClicked")});
    ui_button(engine, &dialog, "PauseHomeButton", "Home", button_at(0, 150),
              {bind_operation(pause_menu, "HomeButtonClicked")});
    SettingsPanelScript& settings = build_settings_panel(engine, dialog);
    ui_button(engine, &dialog, "PauseSettingsButton", "", ui_centre(250, 150, 90, 80),
              {bind_operation(settings, "SettingsButtonClicked")})
        .sprite = "gear";
    pause_menu.PauseDialog = dialog;
    dialog.hide();
    return dialog;
}
