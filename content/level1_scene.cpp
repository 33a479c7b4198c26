// The gameplay scene "Level1": the level controller and pause menu, the five buses in one container
// (the object named "Cars", the controller's Bike), the chase camera, the scene's sounds, the
// on-screen clock, pause button, driving controls and speed gauge, the ending banners and the
// waiting image, and the dialogs. The level's own content comes from its template when the controller starts.
#include <string>

#include "content/buses.h"
#include "content/course_ui.h"
#include "content/level1_dialogs.h"
#include "content/level_guidance.h"
#include "content/shipped_levels.h"
#include "content/ui_kit.h"
#include "courses/course_clock_readout.h"
#include "flow/best_run_keeper.h"
#include "flow/gameplay_script.h"
#include "flow/level_checklist_script.h"
#include "flow/pause_key_script.h"
#include "flow/pause_menu_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_kit.h"
#include "platform/steering_wheel.h"
#include "vehicle/bus_driver.h"
#include "vehicle/bus_path_recorder.h"
#include "vehicle/camera_setting_script.h"
#include "vehicle/gear_button_label.h"
#include "vehicle/road_recovery.h"
#include "vehicle/touch_steering_choice.h"

namespace {
// A hold-to-drive or one-press control, bound to every bus's controller; only the driven bus acts.
struct DriveControl {
    const char* name;
    const char* label;
    const char* sprite;
    UiRect rect;
    const char* on_press;
    const char* on_release;  // nullptr for one-press controls
    const char* caption = nullptr;  // under the icon, for a control an icon alone leaves unclear
    bool is_steering_arrow = false;  // one of the two the steering wheel stands in for
};

const DriveControl kDriveControls[] = {
    {"LeftButton", "", "arrow_left", ui_rect(0, 1, 100, -100, 140, 140), "LeftPressed", "LeftReleased", nullptr, true},
    {"RightButton", "", "arrow_right", ui_rect(0, 1, 260, -100, 140, 140), "RightPressed", "RightReleased", nullptr, true},
    {"AccelerateButton", "", "pedal_accelerator", ui_rect(1, 1, -100, -120, 130, 180), "AccelPressed", "AccelReleased",
     "Gas"},
    {"BrakeButton", "", "pedal_brake", ui_rect(1, 1, -250, -100, 130, 140), "BrakePressed", "BrakeReleased", "Brake"},
    {"HandBrakeButton", "Hand Brake", "", ui_rect(1, 1, -400, -80, 130, 80), "HandBrakePressed", "HandBrakeReleased"},
    {"GearButton", "D", "", ui_rect(1, 1, -400, -175, 130, 80), "ShiftGear", nullptr},
    {"CameraButton", "Camera", "", ui_rect(1, 0, -180, 50, 120, 70), "SwitchCamera", nullptr},
    {"ResetButton", "Reset", "", ui_rect(1, 0, -320, 50, 120, 70), "ResetToRoad", nullptr},
    {"PoliceLightButton", "Siren", "", ui_rect(1, 0, -460, 50, 120, 70), "SwitchPoliceLight", nullptr},
};

void build_sounds(Engine& engine, GameplayScript& controller) {
    sound_object(engine, nullptr, names::kButtonClick, "click", false, 0.15f);
    // The menu's music object lives on into the level, so the level's own sound is the engine's
    // hum rather than a second music track.
    AudioSource& level_sound = sound_object(engine, nullptr, names::kGPSound, "engine", true);
    level_sound.play_on_start = true;
    controller.GPsound = level_sound.object();
    sound_object(engine, nullptr, names::kLevelCompleteSound, "complete", false, 2.0f);
    sound_object(engine, nullptr, names::kLevelFailsound, "fail", false, 2.0f);
}

SceneObject& build_camera(Engine& engine) {
    SceneObject& rig = engine.create("Main Camera");
    rig.set_position({0.0f, 6.0f, -14.0f});
    rig.add<Camera>();
    rig.add<ChaseCamera>().bus_number_key = keys::kSelectedBus;
    rig.add<CameraSettingScript>();  // marks the driving camera; its views are the chase camera's
    return rig;
}

// Held pedals and steering go to each bus's driver; the one-press actions to its controller.
// The behaviour on `bus` that offers `operation`, or nullptr.
Behaviour* bus_behaviour_with(SceneObject& bus, const char* operation) {
    for (const auto& component : bus.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->kind().find_operation(operation))
            return behaviour;
    return nullptr;
}

void bind_drive_control(UiButton& button, const DriveControl& control, SceneObject& cars) {
    for (SceneObject* bus : cars.children()) {
        Behaviour* target = bus_behaviour_with(*bus, control.on_press);
        if (!target) continue;
        button.on_press.push_back(bind_operation(*target, control.on_press));
        if (control.on_release) button.on_release.push_back(bind_operation(*target, control.on_release));
    }
}

// The steering arrows and the wheel that can stand in for them, in one group among the driving
// controls; the wheel is where the arrows are, no taller (the level's checklist reaches down to
// just above them), and steers every bus (only the driven one acts).
TouchSteeringChoice& build_touch_steering(Engine& engine, SceneObject& group, SceneObject& cars) {
    SceneObject& steering = ui_group(engine, &group, "TouchSteering");
    auto& choice = steering.add<TouchSteeringChoice>();
    // A dim disc behind the wheel keeps it readable over grass and sky.
    const UiRect place = ui_rect(0, 1, 180, -95, 150, 150);
    UiImage& back = ui_image(engine, &steering, "SteeringWheelBack", "circle", place, Colour{0.0f, 0.0f, 0.0f, 0.3f});
    UiImage& wheel = ui_image(engine, &back.object(), "SteeringWheel", "steering_wheel", place);
    auto& turning = wheel.object().add<OnScreenWheel>();
    choice.Wheel = back.object();
    for (SceneObject* bus : cars.children())
        if (auto* driver = bus->get<BusDriver>()) driver->wheel = &turning;
    return choice;
}

// Hidden until the objective is confirmed, and again once the level ends.
void build_game_buttons(Engine& engine, SceneObject& canvas, GameplayScript& controller,
                        PauseMenuScript& pause_menu, SceneObject& cars) {
    SceneObject& group = ui_group(engine, &canvas, "GameButtons");
    // The pause menu pauses; the controller's own pause step adds the pause advert (when one is
    // ready and the advert cap allows it).
    UiButton& pause = ui_button(engine, &group, "PauseButton", "", ui_rect(1, 0, -60, 50, 80, 80),
                                {bind_operation(pause_menu, "PauseButtonClicked"),
                                 bind_operation(controller, "pausebuttonclicked")});
    pause.sprite = "pause";
    controller.GameButtons.push_back(pause.object());
    TouchSteeringChoice& steering = build_touch_steering(engine, group, cars);
    controller.GameButtons.push_back(steering.object());
    for (const DriveControl& control : kDriveControls) {
        SceneObject& parent = control.is_steering_arrow ? steering.object() : group;
        UiButton& button = ui_button(engine, &parent, control.name, control.label, control.rect, {});
        button.sprite = control.sprite;
        if (control.caption) {
            UiRect under = control.rect;
            under.offset.y += control.rect.size.y * 0.5f - 24.0f;
            under.size.y = 26.0f;
            ui_text(engine, &button.object(), std::string(control.name) + " Caption", control.caption, under, 20.0f);
        }
        bind_drive_control(button, control, cars);
        if (control.is_steering_arrow) steering.Arrows.push_back(button.object());
        else controller.GameButtons.push_back(button.object());
    }
    if (SceneObject* gear = group.child("GearButton")) gear->add<GearButtonLabel>().Buses = cars;
}

// A labelled clock in a panel like the points readout's, top left beside it: the level clock and,
// on a course, the course clock. Their text is the panel's child `text_name`.
constexpr float kLevelClockX_px = 360.0f, kCourseClockX_px = 580.0f;
UiText& clock_panel(Engine& engine, SceneObject& parent, const char* name, const char* label, float x_px,
                    const char* text_name, Colour colour) {
    SceneObject& panel = ui_panel(engine, &parent, name, ui_rect(0, 0, x_px, 50, 200, 64));
    ui_text(engine, &panel, std::string(name) + " Label", label, ui_rect(0, 0, x_px, 32, 180, 22), 18.0f, palette::kGrey);
    return ui_text(engine, &panel, text_name, "- : --", ui_rect(0, 0, x_px, 60, 190, 40), 36.0f, colour);
}

// The clock, the two ending banners (their text off until an ending) and the waiting image (its
// image off and its indicator hidden until the ending's last moments). The clock shows dashes
// until the level starts it: "0 : 00" over the objective would read as time already up.
void build_hud(Engine& engine, SceneObject& canvas, GameplayScript& controller) {
    controller.TimeText = &clock_panel(engine, canvas, "LevelClock", "Level", kLevelClockX_px, "TimeText", palette::kWhite);
    SceneObject& course_readout = ui_group(engine, &canvas, "CourseClockReadout");  // stays shown, so its script runs
    auto& course = course_readout.add<CourseClockReadout>();
    course.Text = &clock_panel(engine, course_readout, "CourseClock", "Course", kCourseClockX_px, "CourseTimeText", palette::kGold);
    course.Panel = course.Text->object().parent();
    course.Panel->hide();
    UiText& level_end = ui_text(engine, &canvas, names::kLevelEnd, "Level Complete!", ui_rect(0.5f, 0.3f, 0, 0, 900, 110),
                                80.0f, palette::kGold);
    level_end.set_enabled(false);
    UiText& level_failed = ui_text(engine, &canvas, names::kLevelFailed, "Level Failed!",
                                   ui_rect(0.5f, 0.3f, 0, 0, 900, 110), 80.0f, palette::kStop);
    level_failed.set_enabled(false);
    UiImage& please_wait = ui_image(engine, &canvas, names::kPleaseWait, "panel", ui_centre(0, 0, 1280, 720),
                                    Colour{0.0f, 0.0f, 0.0f, 0.7f});
    please_wait.set_enabled(false);
    ui_text(engine, &please_wait.object(), "Indicator", "Please wait...", ui_centre(0, 0, 600, 80), 48.0f)
        .object()
        .hide();
}

// One line under the hint line that says what Reset did, shown for a moment by the bus's road
// recovery; above the mission's action button, which may be up at the same moment.
void build_reset_message(Engine& engine, SceneObject& canvas, SceneObject& cars) {
    UiText& line = ui_text(engine, &canvas, "ResetMessage", "", ui_rect(0.5f, 0.0f, 0.0f, 215.0f, 800.0f, 36.0f), 24.0f,
                           palette::kGold);
    line.backdrop = palette::kHintBackdrop;  // as the hint line's: readable over sky and grass
    line.object().hide();
    for (SceneObject* bus : cars.children())
        if (auto* recovery = bus->get<RoadRecovery>()) recovery->message = line.object();
}

void build_level1(Engine& engine) {
    SceneObject& control = engine.create("GameController");
    auto& controller = control.add<GameplayScript>();
    SceneObject& pause_menu_object = engine.create("PauseMenu");
    auto& pause_menu = pause_menu_object.add<PauseMenuScript>();
    pause_menu_object.add<PauseKeyScript>();
    build_sounds(engine, controller);

    SceneObject& cars = build_bus_container(engine);
    controller.Bike = cars;
    control.add<BusPathRecorder>().Cars = cars;
    control.add<BestRunKeeper>();
    build_ghost_buses(engine);
    SceneObject& camera = build_camera(engine);
    LevelSet levels = playable_levels([controller = Ref<GameplayScript>(&controller), camera = Ref<>(&camera)] {
        return controller && camera ? played_level_scene(*controller.get(), *camera.get()) : LevelScene{.is_played = true};
    });
    controller.Levelballposition = std::move(levels.start_positions);
    controller.Levelballrotation = std::move(levels.start_rotations);
    controller.LevelsPrefab = std::move(levels.templates);

    SceneObject& canvas = ui_group(engine, nullptr, "Canvas");
    build_hud(engine, canvas, controller);
    build_guidance(engine, canvas);
    build_reset_message(engine, canvas, cars);
    build_game_buttons(engine, canvas, controller, pause_menu, cars);
    // With the driving controls: no speed to read while walking.
    controller.GameButtons.push_back(build_speed_gauge(engine, &canvas));
    build_course_ui(engine, canvas, cars);
    const ObjectiveDialogWidgets objective = build_objective_dialog(engine, &canvas);
    controller.leveltext = objective.title;
    controller.objectivetext = objective.objective;
    controller.Coinstargettext = objective.target;
    LevelChecklistScript& checklist = build_checklist(engine, canvas, objective);
    UiText* reward = nullptr;
    controller.GameCompleteDialog = build_complete_dialog(engine, &canvas, reward);
    controller.RewardText = reward;
    UiText* step_left = nullptr;
    controller.GameFailDialog = build_fail_dialog(engine, &canvas, step_left);
    checklist.FailStep = step_left;
    controller.pausedialouge = build_pause_dialog(engine, &canvas, pause_menu);
}
}  // namespace

BUSDRIVE_REGISTER_SCENE(scenes::kLevel1, scenes::kLevel1Index, build_level1);
