#include "frontend/bus_selection_script_new.h"

#include <string>

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(BusSelectionScriptNew);

void BusSelectionScriptNew::describe(Kind<BusSelectionScriptNew>& kind) {
    kind.wants(Callback::scene_start_first | Callback::scene_start | Callback::frame);
    kind.op("LeftButtonClicked", &BusSelectionScriptNew::LeftButtonClicked);
    kind.op("RightButtonClicked", &BusSelectionScriptNew::RightButtonClicked);
    kind.op("BuyButtonClicked", &BusSelectionScriptNew::BuyButtonClicked);
    kind.op("YesButtonClickedBuyDialog", &BusSelectionScriptNew::YesButtonClickedBuyDialog);
    kind.op("NoButtonClickedBuyDialog", &BusSelectionScriptNew::NoButtonClickedBuyDialog);
    kind.op("OkButtonNotEnoughCash", &BusSelectionScriptNew::OkButtonNotEnoughCash);
    kind.op("SelectButtonClicked", &BusSelectionScriptNew::SelectButtonClicked);
    kind.op("VideoButtonClicked", &BusSelectionScriptNew::VideoButtonClicked);
    kind.op("BackButtonClicked", &BusSelectionScriptNew::BackButtonClicked);
    kind.op("nextButtonClicked", &BusSelectionScriptNew::nextButtonClicked);
    kind.op("showAd", &BusSelectionScriptNew::showAd);
    kind.op("loadLevel", &BusSelectionScriptNew::loadLevel);
    kind.field("cashText", &BusSelectionScriptNew::cashText);
    kind.field("BuyButton", &BusSelectionScriptNew::BuyButton);
    kind.field("Locked", &BusSelectionScriptNew::Locked);
    kind.field("BusPriceText", &BusSelectionScriptNew::BusPriceText);
    kind.field("BuyDialog", &BusSelectionScriptNew::BuyDialog);
    kind.field("NotEnoughCashDialog", &BusSelectionScriptNew::NotEnoughCashDialog);
    kind.field("leftButton", &BusSelectionScriptNew::leftButton);
    kind.field("rightButton", &BusSelectionScriptNew::rightButton);
    kind.field("VideoButton", &BusSelectionScriptNew::VideoButton);
    kind.field("Bus6", &BusSelectionScriptNew::Bus6);
    kind.field("Bus7", &BusSelectionScriptNew::Bus7);
    kind.field("Bus8", &BusSelectionScriptNew::Bus8);
    kind.field("Bus9", &BusSelectionScriptNew::Bus9);
    kind.field("loadingscreenscript", &BusSelectionScriptNew::loadingscreenscript);
    kind.field("ButtonDisabled", &BusSelectionScriptNew::ButtonDisabled);
    kind.field("mycamera", &BusSelectionScriptNew::mycamera);
    kind.field("camvalx", &BusSelectionScriptNew::camvalx);
    kind.field("camvalz", &BusSelectionScriptNew::camvalz);
    kind.field("busPrices", &BusSelectionScriptNew::busPrices);
    kind.field("Bus5", &BusSelectionScriptNew::Bus5);
    kind.field("busNames", &BusSelectionScriptNew::busNames);
    kind.field("BuyDialogText", &BusSelectionScriptNew::BuyDialogText).may_be_unset();
    kind.field("NotEnoughCashText", &BusSelectionScriptNew::NotEnoughCashText).may_be_unset();
    kind.field("TitleText", &BusSelectionScriptNew::TitleText).may_be_unset();
}

// A leading space on entry; the texts written after a purchase or a video have none.
void BusSelectionScriptNew::on_start_first() {
    set_field_text(cashText, " " + std::to_string(engine().store().get_int(keys::kUserCash, 0)),
                   field_label(*this, &BusSelectionScriptNew::cashText));
}

// The content starts on bus 1's showcase with the dialogs, lock, buy button and price hidden.
// The per-frame steps skip unset fields quietly: the engine reports unset references at scene
// start, and the camera stops are checked here.
void BusSelectionScriptNew::on_start() {
    currentBus = 1;
    check_field(camvalx.size() >= size_t{kBusCount} && camvalz.size() >= size_t{kBusCount},
                "BusSelectionScriptNew.camvalx/camvalz (a stop per bus)");
    show_selected_bus();
    // "CurrentLevel" holds the chosen level's index; anything else names no level.
    const int level = engine().store().get_int(keys::kCurrentLevel, 0);
    if (UiText* title = TitleText.get(); title && level >= 0 && level < kLevelCount)
        title->text = "Choose your bus for Level " + std::to_string(level + 1);
}

// The garage opens on the bus the player drives, and the camera glides to its stop; a stored
// number that is no owned bus leaves it on bus 1.
void BusSelectionScriptNew::show_selected_bus() {
    const int selected = engine().store().get_int(keys::kSelectedBus, 1);
    if (selected < 2 || selected > kBusCount || engine().store().get_int(keys::bus_status(selected), 0) != 1) return;
    HideAllBuses();
    set_showcase_shown(selected, true);
    currentBus = selected;
    BusStatus(currentBus);
}

void BusSelectionScriptNew::glide_camera() {
    SceneObject* camera = mycamera.get();
    const size_t stop = static_cast<size_t>(currentBus - 1);
    if (!camera || stop >= camvalx.size() || stop >= camvalz.size()) return;
    Vec3 at = camera->local_position();
    at.x += (camvalx[stop] - at.x) * kCameraGlidePerFrame;
    at.z += (camvalz[stop] - at.z) * kCameraGlidePerFrame;
    camera->set_local_position(at);
}

// The arrow rule runs every frame, so hiding an arrow anywhere else lasts one frame at most.
void BusSelectionScriptNew::on_frame() {
    glide_camera();
    if (SceneObject* left = leftButton.get()) left->set_shown(currentBus != 1);
    if (SceneObject* right = rightButton.get()) right->set_shown(currentBus != kBusCount);
    if (SceneObject* video = VideoButton.get()) video->set_shown(engine().ads().is_rewarded_available());
}

void BusSelectionScriptNew::set_showcase_shown(int bus, bool shown) {
    const Ref<>* showcase[] = {&Bus5, &Bus6, &Bus7, &Bus8, &Bus9};
    set_field_shown(*showcase[bus - 1], shown, "BusSelectionScriptNew.Bus" + std::to_string(bus + 4));
}

void BusSelectionScriptNew::HideAllBuses() {
    for (int bus = 1; bus <= kBusCount; ++bus) set_showcase_shown(bus, false);
}

// At an end the number wraps without switching the showcase (the arrow is hidden there anyway).
void BusSelectionScriptNew::LeftButtonClicked() {
    play_click_sound(engine());
    if (currentBus >= 2 && currentBus <= kBusCount) {
        HideAllBuses();
        set_showcase_shown(currentBus - 1, true);
    }
    currentBus = currentBus == 1 ? kBusCount : currentBus - 1;
    BusStatus(currentBus);
}

void BusSelectionScriptNew::RightButtonClicked() {
    play_click_sound(engine());
    if (currentBus >= 1 && currentBus <= kBusCount - 1) {
        HideAllBuses();
        set_showcase_shown(currentBus + 1, true);
    }
    currentBus = currentBus == kBusCount ? 1 : currentBus + 1;
    BusStatus(currentBus);
}

bool BusSelectionScriptNew::price_of(int bus, int& price) const {
    const int entry = bus - 2;
    if (entry < 0 || entry >= static_cast<int>(busPrices.size())) {
        log_error("garage: no price for bus " + std::to_string(bus) + " in BusSelectionScriptNew.busPrices; step skipped");
        return false;
    }
    price = busPrices[entry];
    return true;
}

// A status other than 0 or 1 leaves the display as it was.
void BusSelectionScriptNew::BusStatus(int busNumber) {
    if (busNumber == 1) {
        ShowBusAsOwned();
        return;
    }
    const int status = engine().store().get_int(keys::bus_status(busNumber), 0);
    log_debug(std::to_string(status));
    if (status == 1) {
        ShowBusAsOwned();
    } else if (status == 0) {
        show_field(Locked, field_label(*this, &BusSelectionScriptNew::Locked));
        show_field(BuyButton, field_label(*this, &BusSelectionScriptNew::BuyButton));
        if (int price = 0; price_of(busNumber, price))
            set_field_text(BusPriceText, std::to_string(price) + " $", field_label(*this, &BusSelectionScriptNew::BusPriceText));
    }
}

void BusSelectionScriptNew::ShowBusAsOwned() {
    if (SceneObject* lock = Locked.get()) lock->hide();
    if (SceneObject* buy = BuyButton.get()) buy->hide();
    if (UiText* price = BusPriceText.get()) price->text.clear();
}

// The buy button, the lock and both arrows, hidden while a purchase dialog is open.
void BusSelectionScriptNew::set_locked_buttons_shown(bool shown) {
    for (const Ref<>* field : {&BuyButton, &Locked, &leftButton, &rightButton})
        if (SceneObject* target = field->get()) target->set_shown(shown);
}

void BusSelectionScriptNew::BuyButtonClicked() {
    play_click_sound(engine());
    open_purchase(false);
}

std::string BusSelectionScriptNew::bus_name(int bus) const {
    const size_t entry = static_cast<size_t>(bus - 1);
    return entry < busNames.size() ? busNames[entry] : "bus " + std::to_string(bus);
}

// As many videos as make up what is missing, so a player short of much knows one will not do.
std::string BusSelectionScriptNew::videos_needed_text(int missing) {
    const int videos = (missing + kVideoReward - 1) / kVideoReward;
    if (videos <= 1) return "Watch a video to earn " + std::to_string(kVideoReward) + " $.";
    return "Watch " + std::to_string(videos) + " videos to earn " + std::to_string(videos * kVideoReward) + " $.";
}

// The purchase or the not-enough-cash dialog, its line naming the bus, its price and the cash;
// asked for on the way to driving a locked bus, the line says to buy it first.
void BusSelectionScriptNew::open_purchase(bool to_drive) {
    int price = 0;
    if (!price_of(currentBus, price)) return;
    const int cash = engine().store().get_int(keys::kUserCash, 0);
    const bool can_pay = cash >= price;
    const std::string bus = "The " + bus_name(currentBus) + " bus costs " + std::to_string(price) + " $";
    const std::string first = to_drive ? "Buy it first to drive it.\n" : "";
    if (UiText* line = (can_pay ? BuyDialogText : NotEnoughCashText).get())
        line->text = first + bus + "; you have " + std::to_string(cash) + " $." +
                     (can_pay ? "" : "\n" + videos_needed_text(price - cash));
    show_field(can_pay ? BuyDialog : NotEnoughCashDialog,
               can_pay ? field_label(*this, &BusSelectionScriptNew::BuyDialog) : field_label(*this, &BusSelectionScriptNew::NotEnoughCashDialog));
    set_locked_buttons_shown(false);
}

// Cash is not checked again: Yes buys the bus current now, at its price.
void BusSelectionScriptNew::YesButtonClickedBuyDialog() {
    play_click_sound(engine());
    hide_field(BuyDialog, field_label(*this, &BusSelectionScriptNew::BuyDialog));
    show_field(leftButton, field_label(*this, &BusSelectionScriptNew::leftButton));
    show_field(rightButton, field_label(*this, &BusSelectionScriptNew::rightButton));
    int price = 0;
    if (!price_of(currentBus, price)) return;
    SettingsStore& store = engine().store();
    const SettingsStore::Together together(store);  // the bus and its price, or neither
    store.set_int(keys::bus_status(currentBus), 1);
    const int cash = saturating_add(store.get_int(keys::kUserCash, 0), -price);
    store.set_int(keys::kUserCash, cash);
    set_field_text(cashText, std::to_string(cash), field_label(*this, &BusSelectionScriptNew::cashText));
    // Owned now: no price under it any more.
    if (UiText* price_text = BusPriceText.get()) price_text->text.clear();
}

void BusSelectionScriptNew::NoButtonClickedBuyDialog() {
    play_click_sound(engine());
    hide_field(BuyDialog, field_label(*this, &BusSelectionScriptNew::BuyDialog));
    set_locked_buttons_shown(true);
}

void BusSelectionScriptNew::OkButtonNotEnoughCash() {
    play_click_sound(engine());
    hide_field(NotEnoughCashDialog, field_label(*this, &BusSelectionScriptNew::NotEnoughCashDialog));
    set_locked_buttons_shown(true);
}

// "SelectedBus" is stored before the loading overlay shows and before any advert.
void BusSelectionScriptNew::SelectButtonClicked() {
    play_click_sound(engine());
    if (currentBus != 1 && engine().store().get_int(keys::bus_status(currentBus), 0) != 1) {
        play_click_sound(engine());  // as the buy button's own press would
        open_purchase(true);
        return;
    }
    engine().store().set_int(keys::kSelectedBus, currentBus);
    hide_first(ButtonDisabled, kHiddenOnSelect, field_label(*this, &BusSelectionScriptNew::ButtonDisabled));
    if (LoadingScreen* loading = loadingscreenscript.get();
        check_field(loading != nullptr, field_label(*this, &BusSelectionScriptNew::loadingscreenscript)))
        loading->loadingscreen1();
    invoke("showAd", 0.0f);
}

// The scene request is scheduled before the advert, which never holds it back.
void BusSelectionScriptNew::showAd() {
    invoke("loadLevel", 0.0f);
    show_interstitial_if_ready(engine());
}

void BusSelectionScriptNew::loadLevel() {
    hide_field(VideoButton, field_label(*this, &BusSelectionScriptNew::VideoButton));
    engine().load_scene(scenes::kLevel1);
}

void BusSelectionScriptNew::VideoButtonClicked() {
    play_click_sound(engine());
    if (!engine().ads().is_rewarded_available()) return;
    // The garage may be gone when the video ends; the reference turns empty then.
    const Ref<BusSelectionScriptNew> garage(this);
    engine().ads().show_rewarded([garage](bool watched_to_end) {
        if (BusSelectionScriptNew* alive = garage.get()) alive->CompleteMethod(watched_to_end);
    });
}

void BusSelectionScriptNew::CompleteMethod(bool completed) {
    if (!completed) return;
    SettingsStore& store = engine().store();
    const int cash = saturating_add(store.get_int(keys::kUserCash, 0), kVideoReward);
    store.set_int(keys::kUserCash, cash);
    set_field_text(cashText, std::to_string(cash), field_label(*this, &BusSelectionScriptNew::cashText));
}

void BusSelectionScriptNew::BackButtonClicked() {
    play_click_sound(engine());
    engine().load_scene(scenes::kMainMenu1);
}

void BusSelectionScriptNew::nextButtonClicked() {}
