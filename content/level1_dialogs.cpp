/*
 * Builds the dialogs shown over a level: objective, complete, fail and pause. Each is a panel with
 * a dimmed backdrop and a press blocker beneath it, plus a script whose methods the buttons call
 * by name. The build functions create the widgets, hand them to the scripts, and give the caller
 * pointers to the texts that are to be filled in later. A script has to be added before a button
 * can be bound to it, which sets the order of the steps in each function.
 */
#include "content/level1_dialogs.h"

#include "content/frontend_kit.h"
#include "content/settings_panel.h"
#include "content/shipped_levels.h"
#include "content/ui_kit.h"
#include "effects/button_rotate.h"
#include "effects/starcolor.h"
#include "flow/game_complete_script.h"
#include "flow/game_fail_script.h"
#include "flow/ghost_switch.h"
#include "flow/objective_dialog_script.h"
#include "flow/pause_menu_script.h"
#include "flow/result_time_text.h"
#include "flow/star_times_text.h"
#include "frontend/settings_panel_script.h"
#include "game/game_keys.h"
#include "game/mission_dialog.h"

namespace {
constexpr float kButtonWidth_px = 200.0f;
constexpr float kButtonHeight_px = 80.0f;
constexpr Colour kEmptyStar{0.25f, 0.28f, 0.36f, 1.0f};


// Larger than the 640 by 440 of the other dialogs, to hold the rows from the title at -250 down to
// the OK button, whose lower edge is at 265 of the 300 available.
constexpr float kObjectiveWidth_px = 680.0f;
constexpr float kObjectiveHeight_px = 600.0f;

// The heading is centred at -170, near the top edge at -220, and callers lay out their own rows
// below it. The ending dialogs pass their own layer in place of the default.
SceneObject& dialog_panel(Engine& engine, SceneObject* canvas, const char* name, const char* heading,
                          Colour heading_colour, int layer = kDialogLayer) {
    SceneObject& panel = covering_panel(engine, canvas, name, {640.0f, 440.0f}, layer);
    ui_text(engine, &panel, std::string(name) + " Heading", heading, ui_centre(0, -170, 560, 70), 52.0f,
            heading_colour);
    return panel;
}

// Offsets run from the screen's centre, which is also the panel's centre, with positive y
// downwards.
UiRect button_at(float offset_x, float offset_y) {
    return ui_centre(offset_x, offset_y, kButtonWidth_px, kButtonHeight_px);
}

// In the dialog's top left corner, clear of its heading and of the buttons below.
template <class Script>
void add_replay_button(Engine& engine, SceneObject& dialog, Script& script) {
    // The operation is given by name, so any script passed here needs a `ReplayButtonClicked`; the
    // template serves both the complete and the fail script. At -262 with a width of 104 the
    // button spans -314 to -210, just inside the panel's left edge at -320.
    ui_button(engine, &dialog, "ReplayButton", "Replay", ui_centre(-262, -170, 104, 56),
              {bind_operation(script, "ReplayButtonClicked")});
}
}  // namespace

// The backdrop and the blocker go one layer below the panel, so they cover what lies on lower
// layers but not the dialog itself. As children of the panel they come and go with it, and a
// caller only has to show or hide the returned object.
SceneObject& covering_panel(Engine& engine, SceneObject* canvas, const char* name, Vec2 size_px, int layer) {
    SceneObject& panel = ui_panel(engine, canvas, name, ui_centre(0, 0, size_px.x, size_px.y));
    panel.get<UiImage>()->layer = layer;
    build_backdrop(engine, &panel, std::string(name) + " Backdrop", frontend_colours::kDim).layer = layer - 1;
    build_press_blocker(engine, &panel, std::string(name) + " Blocker").layer = layer - 1;
    return panel;
}

// A covering panel on the default layer that also carries a `MissionDialog`; the hotel's dialogs
// are made with it. It is returned still visible, so the caller hides it once its contents are in
// place.
SceneObject& mission_dialog_panel(Engine& engine, SceneObject& parent, const char* name, Vec2 size_px) {
    SceneObject& panel = covering_panel(engine, &parent, name, size_px);
    panel.add<MissionDialog>();
    return panel;
}

// The level table's title, objective and target, then the level's own steps in order and the time
// left each star count needs; the list and the star times are filled in once the level is built.
ObjectiveDialogWidgets build_objective_dialog(Engine& engine, SceneObject* canvas) {
    SceneObject& dialog = covering_panel(engine, canvas, "ObjectiveDialog", {kObjectiveWidth_px, kObjectiveHeight_px});
    auto& script = dialog.add<ObjectiveDialogScript>();
    // The empty braces start the pointers as null until each text below is made.
    ObjectiveDialogWidgets widgets{};
    widgets.dialog = &dialog;
    widgets.title = &ui_text(engine, &dialog, "LevelTitle", "", ui_centre(0, -250, 560, 60), 48.0f, palette::kGold);
    ui_text(engine, &dialog, "ObjectiveHeading", "Objective", ui_centre(0, -202, 560, 30), 24.0f, palette::kGrey);
    widgets.objective = &ui_text(engine, &dialog, "ObjectiveText", "", ui_centre(0, -167, 640, 40), 30.0f);
    widgets.target_label = &ui_text(engine, &dialog, "TargetLabel", "Target", ui_centre(-80, -122, 200, 40), 26.0f, palette::kGrey);
    widgets.target = &ui_text(engine, &dialog, "TargetText", "", ui_centre(80, -122, 200, 40), 30.0f, palette::kGold);
    ui_text(engine, &dialog, "StepsHeading", "Steps", ui_centre(0, -88, 560, 30), 24.0f, palette::kGrey);
    UiText& steps = ui_text(engine, &dialog, "ChecklistSteps", "", ui_centre(0, 0, 600, 150), 24.0f);
    // The steps form a list, so they start at a common left edge inside the centred box.
    steps.align = TextAlign::left;
    widgets.steps = &steps;
    UiText& star_heading = ui_text(engine, &dialog, "StarTimesHeading", "Stars for the time left at the finish",
                                   ui_centre(0, 95, 640, 30), 22.0f, palette::kGrey);
    UiText& star_times = ui_text(engine, &dialog, "StarTimes", "", ui_centre(0, 133, 640, 36), 26.0f, palette::kGold);
    widgets.hazards = &ui_text(engine, &dialog, "HazardWarning", "", ui_centre(0, 172, 660, 28), 19.0f, frontend_colours::kOrange);
    // This component gets the heading as well as the times, so it can treat the two as one block.
    auto& star_times_text = dialog.add<StarTimesText>();
    star_times_text.Text = &star_times;
    star_times_text.Heading = &star_heading;
    UiButton& ok = ui_button(engine, &dialog, names::kObjectiveOk, "OK", button_at(0, 225),
                             {bind_operation(script, "OkButtonClicked")}, palette::kGo);
    script.ObjectiveDialog = dialog;
    script.ok = ok.object();
    // Unlike the complete, fail and pause dialogs, this one is not hidden before it is returned.
    return widgets;
}

// `reward_text` is an output: it is pointed at the reward's text, which starts as "0", for the
// caller to fill in. The dialog is returned hidden.
SceneObject& build_complete_dialog(Engine& engine, SceneObject* canvas, UiText*& reward_text) {
    SceneObject& dialog =
        dialog_panel(engine, canvas, "GameCompleteDialog", "Level Complete", palette::kGold, kEndingDialogLayer);
    auto& script = dialog.add<GameCompleteScript>();
    // Collects the zero-based indexes of levels that cannot be played, so the script has the list
    // at hand without asking the level loader itself.
    for (int i = 0; i < kLevelCount; ++i)
        if (is_level_broken(i)) script.unplayable_levels.push_back(i);
    // The middle star sits 20 px higher than its neighbours, forming a shallow arch. The index
    // runs left to right, and `script.stars` keeps that order.
    const float star_x[] = {-120.0f, 0.0f, 120.0f};
    const float star_y[] = {-60.0f, -80.0f, -60.0f};
    for (int i = 0; i < 3; ++i) {
        // An empty slot under each star, so one or two stars still read as "out of three".
        ui_image(engine, &dialog, "StarSlot" + std::to_string(i + 1), "star", ui_centre(star_x[i], star_y[i], 100, 100),
                 kEmptyStar);
        // Has the same rectangle as its slot, so a shown star covers the empty one exactly. It
        // starts hidden, leaving only the slot in view.
        UiImage& star = ui_image(engine, &dialog, "Star" + std::to_string(i + 1), "star",
                                 ui_centre(star_x[i], star_y[i], 100, 100), palette::kGold);
        star.object().hide();
        star.object().add<starcolor>();
        script.stars.push_back(star.object());
    }
    // A spinning badge in the corner: pressing it makes the gold stars shine white.
    UiButton& shine = ui_button(engine, &dialog, "ShineButton", "", ui_centre(265, -165, 70, 70), {}, palette::kGold);
    shine.sprite = "star";
    // Has to come after the loop above: it walks the finished star list and dereferences each
    // star's `starcolor`. One press therefore runs three operations, one per star.
    for (const Ref<>& star : script.stars) shine.on_press.push_back(bind_operation(*star->get<starcolor>(), "SetColor"));
    shine.object().add<buttonRotate>();
    UiText& time_left = ui_text(engine, &dialog, "ResultTime", "", ui_centre(0, 20, 600, 30), 22.0f);
    dialog.add<ResultTimeText>().Text = &time_left;
    ui_text(engine, &dialog, "RewardLabel", "Reward", ui_centre(-80, 62, 200, 44), 30.0f, palette::kGrey);
    reward_text = &ui_text(engine, &dialog, "RewardText", "0", ui_centre(80, 62, 200, 44), 34.0f, palette::kGold);
    // The reward is the level's points, which a player could take for cash.
    ui_text(engine, &dialog, "RewardNote", "points picked up on the way (cash comes from videos in the garage)",
            ui_centre(0, 96, 600, 26), 19.0f, palette::kGrey);
    ui_button(engine, &dialog, "CompleteHomeButton", "Home", button_at(-120, 155),
              {bind_operation(script, "HomeButtonClicked")});
    UiButton& next = ui_button(engine, &dialog, "NextButton", "Next", button_at(120, 155),
                               {bind_operation(script, "NextButtonClicked")}, palette::kGo);
    // Going on to the next level is the choice offered first to a player who moves by focus; the
    // script also gets the button itself.
    next.takes_focus_first = true;
    script.NextButton = &next;
    add_replay_button(engine, dialog, script);
    dialog.hide();
    return dialog;
}

// `step_left` is an output, pointed at an empty grey line under the message for the caller to fill
// in. The message has a default text, and the script holds a pointer to it so that it can be
// replaced.
SceneObject& build_fail_dialog(Engine& engine, SceneObject* canvas, UiText*& step_left) {
    SceneObject& dialog = dialog_panel(engine, canvas, "GameFailDialog", "Level Failed", palette::kStop, kEndingDialogLayer);
    auto& script = dialog.add<GameFailScript>();
    script.FailMessage = &ui_text(engine, &dialog, "FailMessage", "Better luck next time!", ui_centre(0, -40, 580, 50), 30.0f);
    step_left = &ui_text(engine, &dialog, "FailStep", "", ui_centre(0, 25, 580, 60), 22.0f, palette::kGrey);
    ui_button(engine, &dialog, "FailHomeButton", "Home", button_at(-120, 120),
              {bind_operation(script, "HomeButtonClicked")});
    ui_button(engine, &dialog, "FailRestartButton", "Restart", button_at(120, 120),
              {bind_operation(script, "RestartButtonClicked")}, palette::kGo)
        .takes_focus_first = true;  // the likely choice after a failed try
    add_replay_button(engine, dialog, script);
    dialog.hide();
    return dialog;
}

// The script is passed in and not added to the dialog, so it lives on an object that hiding this
// dialog does not touch. The dialog's buttons call into it, and it gets the dialog back as
// `PauseDialog`.
SceneObject& build_pause_dialog(Engine& engine, SceneObject* canvas, PauseMenuScript& pause_menu) {
    SceneObject& dialog = dialog_panel(engine, canvas, "PauseDialog", "Paused", palette::kWhite);
    ui_button(engine, &dialog, "ResumeButton", "Resume", button_at(0, -50),
              {bind_operation(pause_menu, "ResumeButtonClicked")}, palette::kGo);
    ui_button(engine, &dialog, "PauseRestartButton", "Restart", button_at(0, 50),
              {bind_operation(pause_menu, "RestartButtonClicked")});
    ui_button(engine, &dialog, "PauseHomeButton", "Home", button_at(0, 150),
              {bind_operation(pause_menu, "HomeButtonClicked")});
    // Left of Home as the gear is right of it. The switch sits beside the pause menu, so its label
    // is set as the level starts, before the dialog first shows.
    UiButton& ghost_button = ui_button(engine, &dialog, "GhostButton", "", ui_centre(-220, 150, 160, 80), {});
    auto& ghost_switch = pause_menu.object().add<GhostSwitch>();
    ghost_switch.Button = &ghost_button;
    // Bound afterwards because each side needs the other: the switch refers to the button, and the
    // button's operation refers to the switch.
    ghost_button.on_press.push_back(bind_operation(ghost_switch, "GhostButtonClicked"));
    // Built under the pause dialog, so it hides along with it, and before the gear button, which
    // binds to the script returned here.
    SettingsPanelScript& settings = build_settings_panel(engine, dialog);
    ui_button(engine, &dialog, "PauseSettingsButton", "", ui_centre(250, 150, 90, 80),
              {bind_operation(settings, "SettingsButtonClicked")})
        .sprite = "gear";
    pause_menu.PauseDialog = dialog;
    dialog.hide();
    return dialog;
}
