/*
 * Builds the two on-screen parts of a police stop, each wired to a behaviour the caller passes in.
 * A press on the stop button runs an operation on the TrafficStop, and a press on the ticket's
 * close button runs one on the challan script. Both parts are hidden before they are returned, so
 * nothing shows until other code reveals them. The ticket's wording is fixed here.
 */
#include "content/police_stop_ui.h"

#include "content/level1_dialogs.h"
#include "content/police_stop.h"
#include "content/ui_kit.h"

namespace {
constexpr Colour kPaper{0.97f, 0.94f, 0.84f, 1.0f};
constexpr Colour kInk{0.12f, 0.12f, 0.16f, 1.0f};
constexpr Colour kFaintInk{0.38f, 0.36f, 0.34f, 1.0f};
constexpr Colour kBand{0.72f, 0.1f, 0.1f, 1.0f};
constexpr Colour kPoliceBlue{0.1f, 0.22f, 0.62f, 1.0f};

// One "label ........ value" row of the ticket.
void ticket_row(Engine& engine, SceneObject& ticket, const char* name, const char* label, const char* value,
                float y, Colour value_colour = kInk) {
    // Labels start at x -240 (-130 less half of 220) and values at -40 (110 less half of 300), so
    // left alignment gives two straight columns in every row.
    UiText& left = ui_text(engine, &ticket, std::string(name) + "Label", label, ui_centre(-130, y, 220, 40), 26.0f, kFaintInk);
    left.align = TextAlign::left;
    UiText& right = ui_text(engine, &ticket, name, value, ui_centre(110, y, 300, 40), 28.0f, value_colour);
    right.align = TextAlign::left;
}
}  // namespace

UiImage& build_stop_car_button(Engine& engine, SceneObject& parent, TrafficStop& stop, const std::string& name) {
    // Below the hint line, which names it.
    const UiRect rect = ui_rect(0.5f, 0.0f, 0.0f, kActionButtonY_px, 320.0f, 90.0f);
    UiButton& button = ui_button(engine, &parent, name, "Stop Car", rect,
                                 {bind_operation(stop, "StopCarClicked")}, kPoliceBlue);
    button.answers_enter_while_driving = true;
    UiImage& icon = ui_image(engine, &button.object(), "StopCarIcon", "circle",
                             ui_rect(0.5f, 0.0f, -122.0f, kActionButtonY_px, 40.0f, 40.0f), palette::kStop);
    button.object().hide();
    // The button itself is not returned; the icon is made as its child.
    return icon;
}

SceneObject& build_ticket_dialog(Engine& engine, SceneObject& parent, ChallanPositionScript& challan) {
    SceneObject& ticket = mission_dialog_panel(engine, parent, police_stop::kTicketDialog);
    // Relies on the dialog panel carrying a UiImage on the returned object itself, as the pointer
    // is used directly.
    ticket.get<UiImage>()->colour = kPaper;
    ui_image(engine, &ticket, "TicketBand", "panel", ui_centre(0, -180, 640, 80), kBand);
    ui_text(engine, &ticket, "TicketHeading", "TRAFFIC CHALLAN", ui_centre(0, -180, 600, 60), 44.0f, palette::kWhite);
    ui_text(engine, &ticket, "TicketNumber", "City Traffic Police  -  No. 0427", ui_centre(0, -118, 600, 36), 22.0f,
            kFaintInk);
    // Rows step by 45 and are 40 high, which leaves a gap of 5: -65, -20, 25.
    ticket_row(engine, ticket, "TicketOffence", "Offence", "Overspeeding", -65);
    ticket_row(engine, ticket, "TicketPlace", "Place", "City road", -20);
    ticket_row(engine, ticket, "TicketFine", "Penalty", "Warning only", 25, kBand);
    ui_text(engine, &ticket, "TicketNote", "The driver rides on with you.", ui_centre(0, 80, 600, 36), 22.0f,
            kFaintInk);
    ui_button(engine, &ticket, police_stop::kTicketCloseButton, "Close", ui_centre(0, 160, 200, 70),
              {bind_operation(challan, "DialougeBoxFalse")}, palette::kStop);
    ticket.hide();
    return ticket;
}
