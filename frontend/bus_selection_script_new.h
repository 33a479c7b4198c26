#pragma once
// The bus garage: browse the five buses while the camera glides to each one's stop, buy locked
// buses with cash, earn cash with rewarded videos, and choose the bus to drive, which stores
// "SelectedBus" and hands over to the gameplay scene. The only place where cash changes.
#include <string>
#include <vector>

#include "frontend/loading_screen.h"
#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/scene_object.h"

class BusSelectionScriptNew final : public Behaviour {
public:
    static constexpr const char* kKindName = "BusSelectionScriptNew";
    static constexpr int kVideoReward = 500;
    static constexpr float kCameraGlidePerFrame = 0.05f;  // share of the way left, per frame (not per second)
    static constexpr int kHiddenOnSelect = 9;              // entries of `ButtonDisabled` hidden on selection
    static void describe(Kind<BusSelectionScriptNew>& kind);
    void on_start_first() override;
    void on_start() override;
    void on_frame() override;

    void LeftButtonClicked();
    void RightButtonClicked();
    void BuyButtonClicked();
    void YesButtonClickedBuyDialog();
    void NoButtonClickedBuyDialog();
    void OkButtonNotEnoughCash();
    void SelectButtonClicked();
    void VideoButtonClicked();
    void BackButtonClicked();
    void nextButtonClicked();
    // Delayed-call targets, by name.
    void showAd();
    void loadLevel();

    Ref<UiText> cashText;
    Ref<> BuyButton;
    Ref<> Locked;
    std::vector<int> busPrices;  // entry n - 2: the price of bus n (bus 1 is free)
    Ref<UiText> BusPriceText;
    Ref<> BuyDialog;
    Ref<> NotEnoughCashDialog;
    Ref<> leftButton;
    Ref<> rightButton;
    Ref<> VideoButton;
    Ref<> Bus5;  // bus n is shown by Bus(n + 4)
    Ref<> Bus6;
    Ref<> Bus7;
    Ref<> Bus8;
    Ref<> Bus9;
    Ref<LoadingScreen> loadingscreenscript;
    std::vector<Ref<>> ButtonDisabled;
    Ref<> mycamera;
    std::vector<float> camvalx;  // entry n - 1: the camera's local x for bus n
    std::vector<float> camvalz;  // entry n - 1: the camera's local z for bus n
    // The bus names (entry n - 1 for bus n; a missing one reads "bus n") and the two dialogs'
    // lines that name the bus, its price and the cash, filled in as a dialog opens (optional).
    std::vector<std::string> busNames;
    Ref<UiText> BuyDialogText;
    Ref<UiText> NotEnoughCashText;
    // The heading, naming the level the bus is chosen for (optional).
    Ref<UiText> TitleText;

    int current_bus() const { return currentBus; }

private:
    void BusStatus(int busNumber);
    void ShowBusAsOwned();
    void HideAllBuses();
    void set_locked_buttons_shown(bool shown);
    void CompleteMethod(bool completed);
    void set_showcase_shown(int bus, bool shown);  // bus n is field Bus(n + 4)
    void glide_camera();
    // False (with one error line) when the content gave no price for `bus`.
    bool price_of(int bus, int& price) const;
    std::string bus_name(int bus) const;
    void open_purchase(bool to_drive);
    static std::string videos_needed_text(int missing);
    void show_selected_bus();

    int currentBus = 1;
};
