// "BusSelection": the bus garage. Five buses on turntables side by side, one shown at a time, a
// camera that glides to each one's stop, and the browse, buy, video, select and back buttons
// with the purchase and not-enough-cash dialogs over them.
#include <string>

#include "content/buses.h"
#include "content/frontend_kit.h"
#include "content/garage_ball_game.h"
#include "content/garage_showcase.h"
#include "frontend/back_key_script.h"
#include "frontend/bus_selection_script_new.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "vehicle/cam_transform_script.h"

namespace {
constexpr float kShowcaseStep_m = 8.0f;
constexpr float kCameraHeight_m = 4.2f;
constexpr float kCameraPitch_deg = 12.0f;
constexpr Vec3 kOpeningView_m{-7.0f, kCameraHeight_m, -21.0f};
// Entry n - 1 is the camera's stop for bus n; the longer buses are seen from further back.
const std::vector<float> kCameraStopZ_m = {-12.5f, -13.0f, -13.5f, -13.5f, -14.5f};

// Places the showcases along x and hands the garage script a reference to each, plus the matching
// camera stops. Bus n uses entry n - 1 throughout: bus 3 goes into Bus7 and its stop is x = 16, z
// = -13.5. The field table and the stop depths need an entry for every bus up to kBusCount, or the
// indexing runs past their end.
void build_showcases(Engine& engine, BusSelectionScriptNew& garage) {
    Ref<>* fields[] = {&garage.Bus5, &garage.Bus6, &garage.Bus7, &garage.Bus8, &garage.Bus9};
    for (int bus = 1; bus <= kBusCount; ++bus) {
        const float x_m = (bus - 1) * kShowcaseStep_m;
        SceneObject& showcase = build_showcase(engine, bus, {x_m, 0, 0});
        showcase.set_shown(bus == 1);
        *fields[bus - 1] = showcase;
        garage.camvalx.push_back(x_m);
    }
    garage.camvalz = kCameraStopZ_m;
    SceneObject& camera = engine.create("Garage Camera");
    camera.add<Camera>().fov_deg = 55.0f;
    // Starts at bus 1's stop, to agree with the one showcase shown and the hidden left arrow.
    camera.set_local_position({0, kCameraHeight_m, kCameraStopZ_m[0]});
    camera.set_local_euler_deg({kCameraPitch_deg, 0, 0});
    garage.mycamera = camera;
}

// The garage opens on a wider view from behind the waiting area; the camera then glides in to
// the first bus. The placer puts the camera at the opening view's mark and logs it; the ball
// game's spin button is its left button, whose presses it logs too.
void build_opening_view(Engine& engine) {
    SceneObject& marks = engine.create("Camera Marks");
    engine.create("Opening View", &marks).set_local_position(kOpeningView_m);
    auto& placer = engine.create("Camera Placer").add<CamTransformScript>();
    placer.Ball = marks;
    if (SceneObject* spin = engine.find_by_name_quiet("Spin Ball"))
        if (auto* button = spin->get<UiButton>()) {
            button->on_press.push_back(bind_operation(placer, "LeftDown"));
            button->on_release.push_back(bind_operation(placer, "LeftUp"));
        }
}

// The on-screen controls, returned in the order the selection hides them.
std::vector<Ref<>> build_controls(Engine& engine, BusSelectionScriptNew& garage) {
    SceneObject& cash = ui_panel(engine, nullptr, "Cash Panel", ui_rect(0.0f, 0.0f, 175, 115, 300, 84));
    // The money is "$" everywhere: the cash panel, the prices ("2000 $") and the video's reward.
    ui_text(engine, &cash, "Cash Sign", "$", ui_rect(0.0f, 0.0f, 70, 115, 56, 60), 48.0f, palette::kGold);
    garage.cashText = &ui_text(engine, &cash, "Cash Text", " 0", ui_rect(0.0f, 0.0f, 205, 115, 200, 60), 40.0f, palette::kGold);
    garage.cashText->align = TextAlign::left;

    UiButton& video = ui_button(engine, nullptr, "Video", "+500 $", ui_rect(1.0f, 0.0f, -195, 115, 330, 90),
                                {bind_operation(garage, "VideoButtonClicked")}, frontend_colours::kPurple);
    video.sprite = "play";
    UiButton& left = ui_button(engine, nullptr, "Left Arrow", "", ui_rect(0.0f, 0.5f, 95, 0, 130, 130),
                               {bind_operation(garage, "LeftButtonClicked")});
    left.sprite = "arrow_left";
    UiButton& right = ui_button(engine, nullptr, "Right Arrow", "", ui_rect(1.0f, 0.5f, -95, 0, 130, 130),
                                {bind_operation(garage, "RightButtonClicked")});
    right.sprite = "arrow_right";
    left.object().hide();  // bus 1 first: nothing to its left

    UiImage& lock = ui_image(engine, nullptr, "Locked", "lock", ui_centre(0, -40, 130, 130), palette::kGold);
    ui_text(engine, &lock.object(), "Locked Text", "LOCKED", ui_centre(0, 50, 300, 50), 36.0f);
    UiText& price = ui_text(engine, nullptr, "Bus Price", "", ui_rect(0.5f, 1.0f, 0, -185, 400, 60), 48.0f, palette::kGold);
    UiButton& buy = ui_button(engine, nullptr, "Buy", "BUY", ui_rect(0.5f, 1.0f, -175, -85, 310, 110),
                              {bind_operation(garage, "BuyButtonClicked")}, palette::kGold);
    lock.object().hide();
    buy.object().hide();
    UiButton& select = ui_button(engine, nullptr, "Select", "DRIVE", ui_rect(0.5f, 1.0f, 175, -85, 310, 110),
                                 {bind_operation(garage, "SelectButtonClicked")}, palette::kGo);
    select.sprite = "steering_wheel";
    select.takes_focus_first = true;  // the keyboard's first stop: drive the bus on show
    UiButton& back = ui_button(engine, nullptr, "Back", "Back", ui_rect(0.0f, 1.0f, 130, -70, 210, 90),
                               {bind_operation(garage, "BackButtonClicked")}, palette::kStop);
    back.sprite = "home";
    garage.object().add<BackKeyScript>().BackButton = back.object();

    garage.VideoButton = video.object();
    garage.leftButton = left.object();
    garage.rightButton = right.object();
    garage.Locked = lock.object();
    garage.BusPriceText = &price;
    garage.BuyButton = buy.object();
    return {select.object(), buy.object(), left.object(), right.object(), video.object(),
            back.object(),   lock.object(), price.object(), cash};
}

void build_dialogs(Engine& engine, BusSelectionScriptNew& garage) {
    SceneObject& buy = build_dialog(engine, "Buy Dialog", "Buy this bus?", {620, 360});
    garage.BuyDialogText = &ui_text(engine, &buy, "Buy Text", "", ui_centre(0, -40, 580, 80), 26.0f);
    ui_text(engine, &buy, "Buy Keeps", "It will be yours to drive on every level.", ui_centre(0, 30, 580, 40), 24.0f,
            palette::kGrey);
    ui_button(engine, &buy, "Buy Yes", "Yes", ui_centre(-130, 105, 220, 90),
              {bind_operation(garage, "YesButtonClickedBuyDialog")}, palette::kGo);
    UiButton& no = ui_button(engine, &buy, "Buy No", "No", ui_centre(130, 105, 220, 90),
                             {bind_operation(garage, "NoButtonClickedBuyDialog")}, palette::kStop);
    garage.BuyDialog = buy;

    SceneObject& short_of_cash = build_dialog(engine, "Not Enough Cash Dialog", "Not enough cash", {620, 360});
    garage.NotEnoughCashText =
        &ui_text(engine, &short_of_cash, "Not Enough Cash Text", "", ui_centre(0, -25, 580, 120), 26.0f);
    UiButton& ok = ui_button(engine, &short_of_cash, "OK", "OK", ui_centre(-130, 105, 220, 90),
                             {bind_operation(garage, "OkButtonNotEnoughCash")}, palette::kStop);
    // Closes the dialog as OK does, then plays the video the text offers.
    UiButton& watch = ui_button(engine, &short_of_cash, "Watch Video", "Video", ui_centre(130, 105, 220, 90),
                                {bind_operation(garage, "OkButtonNotEnoughCash"), bind_operation(garage, "VideoButtonClicked")},
                                frontend_colours::kPurple);
    watch.sprite = "play";
    garage.NotEnoughCashDialog = short_of_cash;
    garage.object().get<BackKeyScript>()->CancelButtons = {no.object(), ok.object()};
}

void build_garage(Engine& engine) {
    build_click_sound(engine);
    auto& garage = engine.create("Garage").add<BusSelectionScriptNew>();
    garage.busPrices = bus_prices();
    for (int bus = 1; bus <= kBusCount; ++bus) garage.busNames.push_back(bus_spec(bus).name);
    build_garage_room(engine, 0.0f, (kBusCount - 1) * kShowcaseStep_m);
    build_showcases(engine, garage);
    build_garage_ball_game(engine);
    build_opening_view(engine);
    garage.TitleText = &ui_text(engine, nullptr, "Garage Title", "Choose your bus", ui_rect(0.5f, 0.0f, 0, 175, 600, 50), 32.0f);
    garage.ButtonDisabled = build_controls(engine, garage);
    build_dialogs(engine, garage);
    garage.loadingscreenscript = &build_loading_screen(engine, "Starting the engine...");
}
}  // namespace

BUSDRIVE_REGISTER_SCENE(scenes::kBusSelection, scenes::kBusSelectionIndex, build_garage);
