/*
 * Runs the menu by showing and hiding groups of scene objects, with the buttons bound to
 * registered operations. The start callback sets up the ads, picks the first view from the stored
 * "main" value and counts starts to decide on the rating prompt. The rating and exit dialogs and
 * the level list trade places with the main buttons, so whatever closes one must also bring the
 * buttons back. The sound handlers write a static flag, which `SoundButtonLabel` reads.
 */
#include "frontend/main_menu_script_new.h"

#include <string>

#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "game/field_steps.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"

BUSDRIVE_REGISTER_BEHAVIOUR(MainMenuScriptNew);

namespace {
// Build settings: the game's store identifier and the publisher's name in the store.
const std::string kRateAddress = std::string("market://details?id=") + BUSDRIVE_STORE_ID;
const std::string kMoreAppsAddress = std::string("market://search?q=pub:") + BUSDRIVE_PUBLISHER;
}  // namespace

void MainMenuScriptNew::describe(Kind<MainMenuScriptNew>& kind) {
    kind.wants(Callback::scene_start | Callback::frame);
    kind.op("PlayButtonClicked", &MainMenuScriptNew::PlayButtonClicked);
    kind.op("BackButtonClicked", &MainMenuScriptNew::BackButtonClicked);
    kind.op("ShowRateDialog", &MainMenuScriptNew::ShowRateDialog);
    kind.op("LikeButtonClicked", &MainMenuScriptNew::LikeButtonClicked);
    kind.op("LaterButtonClicked", &MainMenuScriptNew::LaterButtonClicked);
    kind.op("ShowExitDialog", &MainMenuScriptNew::ShowExitDialog);
    kind.op("QuitButtonClicked", &MainMenuScriptNew::QuitButtonClicked);
    kind.op("YesButtonClicked", &MainMenuScriptNew::YesButtonClicked);
    kind.op("NoButtonClicked", &MainMenuScriptNew::NoButtonClicked);
    kind.op("MoreAppsButtonClicked", &MainMenuScriptNew::MoreAppsButtonClicked);
    kind.op("SettingButtonClicked", &MainMenuScriptNew::SettingButtonClicked);
    kind.op("ONButtonClicked", &MainMenuScriptNew::ONButtonClicked);
    kind.op("OFFButtonClicked", &MainMenuScriptNew::OFFButtonClicked);
    kind.op("LogoDisabled", &MainMenuScriptNew::LogoDisabled);
    kind.op("mainbtnenabled", &MainMenuScriptNew::mainbtnenabled);
    // A static, so one value serves every instance and lasts through scene changes until the
    // program ends.
    kind.shared("isSoundOn", &isSoundOn);
}

void MainMenuScriptNew::on_start() {
    engine().set_time_scale(1.0f);
    // Initialised before the first banner is asked for; both calls run again on each return to the
    // menu.
    engine().ads().initialise();
    engine().ads().show_top_banner();

    SettingsStore& store = engine().store();
    // A missing value reads as 0 and takes the logo branch below.
    main = store.get_int(keys::kMain, 0);
    log_debug(std::to_string(main));
    // With 1 stored the logo is skipped. Otherwise it stays as the scene has it, and both dialogs
    // are hidden before the prompt check below can open one.
    if (main == 1) {
        show_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
        hide_field(logo, "MainMenuScriptNew.logo");
    } else {
        hide_field(RateUsDialog, "MainMenuScriptNew.RateUsDialog");
        hide_field(ExitDialog, "MainMenuScriptNew.ExitDialog");
        hide_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
    }

    // Every start counts, launches and returns alike; "Later" does not stop the prompt.
    const int starts = store.get_int(keys::kShowRateDialog, 1);
    // A missing count reads as 1, so with `kRatePromptEvery` at 3 the prompt opens on starts 3, 6,
    // 9 and so on while `kAlreadyRated` is 0. This has to follow the hiding above, which would
    // close the prompt again.
    if (starts % kRatePromptEvery == 0 && store.get_int(keys::kAlreadyRated, 0) == 0) ShowRateDialog();
    // Stored after the check, so the check sees this start's own number; the saturating addition
    // keeps a huge count from overflowing.
    store.set_int(keys::kShowRateDialog, saturating_add(starts, 1));

    // Last on purpose: the buttons end up shown also under the logo or the prompt.
    show_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
}

void MainMenuScriptNew::on_frame() {
    // Escape leads to the same dialog as the Quit button, whichever panel is open at the time.
    if (engine().services().key_went_down(Key::escape)) ShowExitDialog();
}

void MainMenuScriptNew::PlayButtonClicked() {
    play_click_sound(engine());
    hide_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
    show_field(LevelSelection, "MainMenuScriptNew.LevelSelection");
}

void MainMenuScriptNew::BackButtonClicked() {
    hide_field(LevelSelection, "MainMenuScriptNew.LevelSelection");
    show_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
}

// Called by the start callback and also registered as an operation. On start, the buttons hidden
// here are shown again at the end of `on_start`.
void MainMenuScriptNew::ShowRateDialog() {
    show_field(RateUsDialog, "MainMenuScriptNew.RateUsDialog");
    hide_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
}

// The flag is stored and the prompt closed before the store page opens, whatever the platform
// then makes of the address.
void MainMenuScriptNew::LikeButtonClicked() {
    engine().store().set_int(keys::kAlreadyRated, 1);
    play_click_sound(engine());
    hide_field(RateUsDialog, "MainMenuScriptNew.RateUsDialog");
    show_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
    engine().services().open_address(kRateAddress);
}

void MainMenuScriptNew::LaterButtonClicked() {
    play_click_sound(engine());
    hide_field(RateUsDialog, "MainMenuScriptNew.RateUsDialog");
    show_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
}

void MainMenuScriptNew::ShowExitDialog() {
    play_click_sound(engine());
    hide_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
    show_field(ExitDialog, "MainMenuScriptNew.ExitDialog");
}

void MainMenuScriptNew::QuitButtonClicked() {
    play_click_sound(engine());
    ShowExitDialog();
}

void MainMenuScriptNew::YesButtonClicked() {
    play_click_sound(engine());
    engine().services().quit();
}

void MainMenuScriptNew::NoButtonClicked() {
    play_click_sound(engine());
    show_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
    hide_field(ExitDialog, "MainMenuScriptNew.ExitDialog");
}

void MainMenuScriptNew::MoreAppsButtonClicked() {
    play_click_sound(engine());
    engine().services().open_address(kMoreAppsAddress);
}

// Opening the setting already counts as sound off until ON is chosen.
void MainMenuScriptNew::SettingButtonClicked() {
    show_field(SoundDialog, "MainMenuScriptNew.SoundDialog");
    isSoundOn = true;
}

// ON clears the flag, since true means muted, then shows the sound object and the tick beside ON.
void MainMenuScriptNew::ONButtonClicked() {
    isSoundOn = false;
    show_field(mainmenuesound, "MainMenuScriptNew.mainmenuesound");
    hide_field(SoundDialog, "MainMenuScriptNew.SoundDialog");
    show_field(tick[0], "MainMenuScriptNew.tick[0]");
    hide_field(tick[1], "MainMenuScriptNew.tick[1]");
}

// The mirror of `ONButtonClicked`: flag, sound object and both ticks take the opposite state, so
// change the two together.
void MainMenuScriptNew::OFFButtonClicked() {
    isSoundOn = true;
    hide_field(mainmenuesound, "MainMenuScriptNew.mainmenuesound");
    hide_field(SoundDialog, "MainMenuScriptNew.SoundDialog");
    hide_field(tick[0], "MainMenuScriptNew.tick[0]");
    show_field(tick[1], "MainMenuScriptNew.tick[1]");
}

// Also runs under the name `mainbtnenabled`, so a change here affects both operations.
void MainMenuScriptNew::LogoDisabled() {
    hide_field(logo, "MainMenuScriptNew.logo");
    show_field(MainMenuButtons, "MainMenuScriptNew.MainMenuButtons");
}

void MainMenuScriptNew::mainbtnenabled() { LogoDisabled(); }
