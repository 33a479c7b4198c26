// The hotel run's widgets: two dialogs, the exit-car and enter-car buttons and the walking
// joystick. All start hidden; the hotel classes and the door script show them.
#include "content/hotel_parts.h"
#include "content/level1_dialogs.h"
#include "content/ui_kit.h"
#include "platform/joystick.h"

namespace {
// Stacks the text from the top down: the heading, then one row for each entry of `lines`, then the
// button. Rows are 46 px apart from -45, so two lines sit at -45 and 1. A third at 47 would end at
// 69, just above the button's top edge at 75; a fourth would run into the button.
SceneObject& dialog(Engine& engine, SceneObject& parent, const char* name, const char* heading,
                    std::initializer_list<const char*> lines, const char* button_name, const char* button_label) {
    SceneObject& panel = mission_dialog_panel(engine, parent, name, {640.0f, 360.0f});
    ui_text(engine, &panel, std::string(name) + " Heading", heading, ui_centre(0, -125, 560, 64), 50.0f, palette::kGold);
    float y = -45.0f;
    for (const char* line : lines) {
        ui_text(engine, &panel, std::string(name) + " Line", line, ui_centre(0, y, 600, 44), 32.0f);
        y += 46.0f;
    }
    // No operation is bound here, so the button's name is the handle by which other code can tell
    // its press.
    ui_button(engine, &panel, button_name, button_label, ui_centre(0, 115, 240, 80), {}, palette::kGo);
    panel.hide();
    return panel;
}

SceneObject& joystick(Engine& engine, SceneObject& parent) {
    UiImage& ring = ui_image(engine, &parent, "WalkJoystick", "circle", ui_rect(0, 1, 170, -170, 220, 220),
                             Colour{1.0f, 1.0f, 1.0f, 0.35f});
    // The knob repeats the ring's centre, 170 and -170, to rest in its middle. Moving the ring
    // means changing these numbers and the caption's too.
    UiImage& knob = ui_image(engine, &ring.object(), "WalkJoystickKnob", "circle", ui_rect(0, 1, 170, -170, 90, 90),
                             Colour{1.0f, 1.0f, 1.0f, 0.85f});
    auto& stick = ring.object().add<OnScreenJoystick>();
    stick.knob = knob.object();
    // Half the difference of the two sizes, (220 - 90) / 2 = 65, so at full travel the knob's edge
    // just meets the ring's edge. Change it along with either size.
    stick.knob_travel_px = 65.0f;
    ui_text(engine, &ring.object(), "WalkJoystickHint", "Walk", ui_rect(0, 1, 170, -30, 220, 36), 26.0f);
    ring.object().hide();
    return ring.object();
}
}  // namespace

// The button comes back hidden and with no operation bound; the caller chooses its name and place
// and has to show it.
SceneObject& build_exit_button(Engine& engine, SceneObject& parent, const char* name, UiRect rect) {
    UiButton& exit = ui_button(engine, &parent, name, "Get Out", rect, {}, palette::kGold);
    exit.object().hide();
    return exit.object();
}

// The text hangs under `parent` and so shows and hides with it, which is how a walking figure
// carries its own instruction. It takes its object name from the parent's.
UiText& build_hint(Engine& engine, SceneObject& parent, const std::string& text) {
    UiText& hint = ui_text(engine, &parent, parent.name() + " Hint", text, ui_rect(0.5f, 0.0f, 0.0f, 160.0f, 760.0f, 50.0f),
                           32.0f, palette::kGold);
    hint.backdrop = palette::kHintBackdrop;
    return hint;
}

HotelWidgets build_hotel_widgets(Engine& engine, SceneObject& level_root) {
    SceneObject& group = ui_group(engine, &level_root, "HotelWidgets");
    HotelWidgets widgets;
    widgets.hotel_dialog = &dialog(engine, group, "HotelObjectiveDialog", "Grand Hotel",
                                   {"Get out of the bus and walk", "to the valet at the entrance."}, kHotelOkButton,
                                   "OK");
    widgets.valet_dialog = &dialog(engine, group, "ValetDialog", "Valet",
                                   {"Hand your keys to the valet?", "He parks the bus in the car park."},
                                   kValetOkButton, "Give Keys");
    // Where the pedals are while driving: the driving controls are hidden whenever it shows.
    widgets.exit_button = &build_exit_button(engine, group, kExitCarButton, ui_rect(1, 1, -150, -110, 220, 90));
    // This has the same rectangle as the exit button, so the two must not be shown at the same
    // time.
    UiButton& enter = ui_button(engine, &group, kEnterCarButton, "Get In", ui_rect(1, 1, -150, -110, 220, 90), {},
                                palette::kGo);
    enter.object().hide();
    widgets.enter_button = &enter.object();
    widgets.joystick = &joystick(engine, group);
    return widgets;
}
