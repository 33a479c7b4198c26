/*
 * Runs the menu by showing and hiding scene objects, so which panel is open is read from the
 * objects themselves rather than kept in a variable. on_start picks the first view from stored
 * values and the shared list flag, and on_frame turns the back key into a press of a shown button
 * or into the exit question. Most button handlers come in pairs, one opening a panel in place of
 * the menu buttons and its partner undoing that. The sound handlers also write the shared mute
 * flag, and the ticks they leave shown are what a later close reads back.
 */
#include "frontend/main_menu_script_new.h"

#include <string>

#include "game/field_steps.h"
#include "game/game_keys.h"
#include "game/scene_lookup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/settings_store.h"

BUSDRIVE_REGISTER_BEHAVIOUR(MainMenuScriptNew);

namespace {
// Build settings: the game's store identifier and the publisher's name in the store.
const std::string kRateAddress = std::string("market://details?id=") + BUSDRIVE_STORE_ID;
// The publisher name is joined in as it stands, without any encoding, so the build setting has to
// be fit for an address already.
const std::string kMoreAppsAddress = std::string("market://search?q=pub:") + BUSDRIVE_PUBLISHER;
}  // namespace

void MainMenuScriptNew::describe(Kind<MainMenuScriptNew>& kind) {
    // Asks for the two callbacks this class overrides; keep the list in step with on_start and
    // on_frame.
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
    kind.op("SoundCloseButtonClicked", &MainMenuScriptNew::SoundCloseButtonClicked);
    kind.op("LogoDisabled", &MainMenuScriptNew::LogoDisabled);
    kind.op("mainbtnenabled", &MainMenuScriptNew::mainbtnenabled);
    // Both are static references to shared values, registered by address instead of by member, so
    // they belong to no single menu object and outlast a scene change.
    kind.shared("isSoundOn", &isSoundOn);
    kind.shared("openLevelList", &openLevelList);
    kind.field("MainMenuButtons", &MainMenuScriptNew::MainMenuButtons);
    kind.field("RateUsDialog", &MainMenuScriptNew::RateUsDialog);
    kind.field("ExitDialog", &MainMenuScriptNew::ExitDialog);
    kind.field("SoundDialog", &MainMenuScriptNew::SoundDialog);
    kind.field("LevelSelection", &MainMenuScriptNew::LevelSelection);
    kind.field("tick", &MainMenuScriptNew::tick);
    kind.field("mainmenuesound", &MainMenuScriptNew::mainmenuesound);
    kind.field("logo", &MainMenuScriptNew::logo);
    kind.field("BackKeyButtons", &MainMenuScriptNew::BackKeyButtons);
}

void MainMenuScriptNew::on_start() {
    // Back to normal speed, whatever time scale the previous scene left on the engine.
    engine().set_time_scale(1.0f);
    engine().ads().initialise();
    engine().ads().show_top_banner();

    SettingsStore& store = engine().store();
    main = store.get_int(keys::kMain, 0);
    log_debug(std::to_string(main));
    // With nothing stored the value is 0, so a first launch takes the else branch: the logo is
    // left alone there and goes when LogoDisabled runs. A return with 1 skips the logo at once.
    if (main == 1) {
        show_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
        hide_field(logo, field_label(*this, &MainMenuScriptNew::logo));
    } else {
        hide_field(RateUsDialog, field_label(*this, &MainMenuScriptNew::RateUsDialog));
        hide_field(ExitDialog, field_label(*this, &MainMenuScriptNew::ExitDialog));
        hide_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
    }

    // Every start counts, launches and returns alike; "Later" does not stop the prompt.
    const int starts = store.get_int(keys::kShowRateDialog, 1);
    // The count is read before it is raised and begins at 1: starts 1 and 2 pass, start 3 gives 3
    // % 3 == 0 and prompts, then start 6 does. A stored rating ends the prompts for good, while
    // the counting goes on.
    if (starts % kRatePromptEvery == 0 && store.get_int(keys::kAlreadyRated, 0) == 0) ShowRateDialog();
    store.set_int(keys::kShowRateDialog, saturating_add(starts, 1));

    // Last on purpose: the buttons end up shown also under the logo or the prompt.
    show_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
    if (openLevelList) {
        // Cleared as it is used, since the flag is shared: left set, each later return to the menu
        // would land in the level list again. This has to follow the show above, which would
        // otherwise put the buttons back over the list.
        openLevelList = false;
        hide_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
        show_field(LevelSelection, field_label(*this, &MainMenuScriptNew::LevelSelection));
    }
}

// The back key closes what is open over the menu first, as that panel's own button would, and
// asks whether to quit only from the menu itself. While a chosen level loads, the list's Back is
// hidden and the key does nothing.
void MainMenuScriptNew::on_frame() {
    if (!engine().services().key_went_down(Key::escape)) return;
    for (const Ref<>& back : BackKeyButtons)
        if (SceneObject* button = back.get(); button && button->is_shown()) {
            // A full press and release, so the button's own handler does the closing. The return
            // below comes even if the press is not accepted, so one key press never both works a
            // panel and asks to quit. With several buttons shown, the earliest in BackKeyButtons
            // wins.
            if (engine().press_button(*button)) engine().release_button(*button);
            return;
        }
    const SceneObject* list = LevelSelection.get();
    if (list && list->is_shown()) return;
    ShowExitDialog();
}

void MainMenuScriptNew::PlayButtonClicked() {
    play_click_sound(engine());
    hide_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
    show_field(LevelSelection, field_label(*this, &MainMenuScriptNew::LevelSelection));
}

// The way back from PlayButtonClicked: the same two objects, swapped the other way.
void MainMenuScriptNew::BackButtonClicked() {
    hide_field(LevelSelection, field_label(*this, &MainMenuScriptNew::LevelSelection));
    show_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
}

// Reached from on_start as well as from a button; on_start shows the menu buttons again
// afterwards, so there the prompt opens with them still visible.
void MainMenuScriptNew::ShowRateDialog() {
    show_field(RateUsDialog, field_label(*this, &MainMenuScriptNew::RateUsDialog));
    hide_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
}

// The flag is stored and the prompt closed before the store page opens, whatever the platform
// then makes of the address.
void MainMenuScriptNew::LikeButtonClicked() {
    // This is the value on_start checks, so from the next start on the prompt stays away.
    engine().store().set_int(keys::kAlreadyRated, 1);
    play_click_sound(engine());
    hide_field(RateUsDialog, field_label(*this, &MainMenuScriptNew::RateUsDialog));
    show_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
    engine().services().open_address(kRateAddress);
}

// Stores nothing, so the prompt returns when the start count next reaches a multiple of
// kRatePromptEvery.
void MainMenuScriptNew::LaterButtonClicked() {
    play_click_sound(engine());
    hide_field(RateUsDialog, field_label(*this, &MainMenuScriptNew::RateUsDialog));
    show_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
}

// Also the back key's last resort in on_frame, when no listed button is shown and the level list
// is closed.
void MainMenuScriptNew::ShowExitDialog() {
    play_click_sound(engine());
    hide_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
    show_field(ExitDialog, field_label(*this, &MainMenuScriptNew::ExitDialog));
}

void MainMenuScriptNew::QuitButtonClicked() {
    play_click_sound(engine());
    ShowExitDialog();
}

void MainMenuScriptNew::YesButtonClicked() {
    play_click_sound(engine());
    engine().services().quit();
}

// Answers the exit question with no: the dialog goes and the menu buttons that ShowExitDialog hid
// come back.
void MainMenuScriptNew::NoButtonClicked() {
    play_click_sound(engine());
    show_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
    hide_field(ExitDialog, field_label(*this, &MainMenuScriptNew::ExitDialog));
}

void MainMenuScriptNew::MoreAppsButtonClicked() {
    play_click_sound(engine());
    engine().services().open_address(kMoreAppsAddress);
}

// Opening the setting already counts as sound off until ON is chosen.
void MainMenuScriptNew::SettingButtonClicked() {
    // The menu buttons are left as they are here, so the sound handlers that close this dialog
    // have no need to show them again.
    show_field(SoundDialog, field_label(*this, &MainMenuScriptNew::SoundDialog));
    isSoundOn = true;
}

// Puts flag, music object, dialog and ticks in step. False is the audible state, so the assignment
// reads the wrong way round but is right.
void MainMenuScriptNew::ONButtonClicked() {
    isSoundOn = false;
    show_field(mainmenuesound, field_label(*this, &MainMenuScriptNew::mainmenuesound));
    hide_field(SoundDialog, field_label(*this, &MainMenuScriptNew::SoundDialog));
    // The labels are written by hand because C++ has no member pointer to a single array element
    // for field_label to take; a rename of `tick` has to be repeated in these strings.
    show_field(tick[0], "MainMenuScriptNew.tick[0]");
    hide_field(tick[1], "MainMenuScriptNew.tick[1]");
}

// The mirror image of ONButtonClicked; a step added to one belongs in the other, or the two states
// drift apart.
void MainMenuScriptNew::OFFButtonClicked() {
    isSoundOn = true;
    hide_field(mainmenuesound, field_label(*this, &MainMenuScriptNew::mainmenuesound));
    hide_field(SoundDialog, field_label(*this, &MainMenuScriptNew::SoundDialog));
    hide_field(tick[0], "MainMenuScriptNew.tick[0]");
    show_field(tick[1], "MainMenuScriptNew.tick[1]");
}

// Closed without a choice, the setting stays as its tick shows it (opening the dialog counted as
// sound off, so the matching choice is made again).
void MainMenuScriptNew::SoundCloseButtonClicked() {
    play_click_sound(engine());
    // Reads the tick's own shown state, before either handler changes it. A missing ON tick counts
    // as sound off.
    const SceneObject* on_tick = tick[0].get();
    if (on_tick && on_tick->is_shown_self()) ONButtonClicked();
    else OFFButtonClicked();
}

// Ends the logo phase that on_start leaves running when "main" is not 1. Running it again does no
// harm, as it only repeats a hide and a show.
void MainMenuScriptNew::LogoDisabled() {
    hide_field(logo, field_label(*this, &MainMenuScriptNew::logo));
    show_field(MainMenuButtons, field_label(*this, &MainMenuScriptNew::MainMenuButtons));
}

// A second bound name for the same step; a change to LogoDisabled reaches both.
void MainMenuScriptNew::mainbtnenabled() { LogoDisabled(); }
