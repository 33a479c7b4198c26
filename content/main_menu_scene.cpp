// "MainMenu 1": the hub. A sky that changes with the picture cycler over a road, the logo, the
// menu buttons, the rating, exit and sound dialogs, the level list panel and the loading screen.
#include <string>

#include "content/frontend_kit.h"
#include "content/level_list_panel.h"
#include "content/settings_panel.h"
#include "frontend/back_ground_music.h"
#include "frontend/main_menu_animation_script.h"
#include "frontend/main_menu_script_new.h"
#include "frontend/settings_panel_script.h"
#include "frontend/sound_button_label.h"
#include "game/game_keys.h"
#include "platform/engine.h"

namespace {
constexpr Colour kPictureSkies[] = {{0.42f, 0.72f, 0.98f, 1.0f}, {0.98f, 0.72f, 0.45f, 1.0f},
                                    {0.55f, 0.45f, 0.80f, 1.0f}, {0.30f, 0.75f, 0.70f, 1.0f}};
constexpr Colour kPictureBuses[] = {palette::kGold, palette::kStop, palette::kGo, palette::kWhite};

// The music of the whole run. Every visit builds its own copy, which removes itself when an
// earlier one is still playing; the menu's sound switch then has to act on the earlier one, so
// the player object returned is the one that will keep sounding.
SceneObject& build_music(Engine& engine) {
    const auto earlier = engine.find_all_by_tag(tags::kMusic);
    AudioSource* playing = earlier.empty() ? nullptr : earlier.front()->get_in_children<AudioSource>();
    SceneObject& music = engine.create("Music");
    music.set_tag(tags::kMusic);
    music.add<BackGroundMusic>();
    AudioSource& player = sound_object(engine, &music, "Music Player", "music", true);
    // Starts with the scene, after the copy has had its chance to remove itself, so a second
    // visit never sounds the music twice.
    player.play_on_start = true;
    return playing ? playing->object() : player.object();
}

void build_pictures(Engine& engine) {
    SceneObject& cycler = ui_group(engine, nullptr, "Pictures");
    auto& script = cycler.add<MainMenuAnimationScript>();
    Ref<>* slots[] = {&script.img1, &script.img2, &script.img3, &script.img4};
    for (int i = 0; i < 4; ++i) {
        UiImage& sky = ui_image(engine, &cycler, "Picture " + std::to_string(i + 1), "",
                                ui_rect(0.5f, 0.0f, 0, 290, 4000, 580), kPictureSkies[i]);
        // On the road, clear of the buttons above it.
        ui_image(engine, &sky.object(), "Picture Bus", "bus", ui_rect(0.0f, 1.0f, 190, -84, 250, 140), kPictureBuses[i]);
        sky.object().set_shown(i == 0);
        *slots[i] = sky.object();
    }
}

SceneObject& build_menu_buttons(Engine& engine, MainMenuScriptNew& menu) {
    SceneObject& group = ui_group(engine, nullptr, "MainMenuButtons");
    ui_button(engine, &group, "Play", "PLAY", ui_centre(0, -35, 380, 120), {bind_operation(menu, "PlayButtonClicked")},
              palette::kGo)
        .sprite = "play";
    struct Small {
        const char* name;
        const char* label;
        const char* operation;
        const char* sprite;
        Colour colour;
    };
    const Small row[] = {{"Rate Us", "Rate", "LikeButtonClicked", "star", palette::kGold},
                         {"More Apps", "More", "MoreAppsButtonClicked", "bus", palette::kButton},
                         {"Sound", "Sound", "SettingButtonClicked", "speaker", frontend_colours::kPurple},
                         {"Exit", "Exit", "QuitButtonClicked", "cross", palette::kStop}};
    for (int i = 0; i < 4; ++i) {
        UiButton& button = ui_button(engine, &group, row[i].name, row[i].label, ui_centre(-375 + 250 * i, 100, 230, 96),
                                     {bind_operation(menu, row[i].operation)}, row[i].colour);
        button.sprite = row[i].sprite;
        if (std::string_view(row[i].name) == "Sound") group.add<SoundButtonLabel>().SoundButton = &button;
    }
    return group;
}

SceneObject& build_rate_dialog(Engine& engine, MainMenuScriptNew& menu) {
    SceneObject& dialog = build_dialog(engine, "Rate Us Dialog", "Enjoying the ride?", {640, 400});
    ui_text(engine, &dialog, "Rate Us Text", "Give the game five stars in the store!", ui_centre(0, -50, 560, 60), 30.0f);
    for (int i = 0; i < 5; ++i)
        ui_image(engine, &dialog, "Rate Star", "star", ui_centre(-140 + 70 * i, 25, 60, 60), palette::kGold);
    ui_button(engine, &dialog, "Rate Now", "Rate", ui_centre(-135, 125, 230, 90), {bind_operation(menu, "LikeButtonClicked")},
              palette::kGo);
    // A prompt that comes up by itself: a stray Enter answers "Later", not the store.
    ui_button(engine, &dialog, "Later", "Later", ui_centre(135, 125, 230, 90), {bind_operation(menu, "LaterButtonClicked")},
              palette::kGrey)
        .takes_focus_first = true;
    return dialog;
}

constexpr int kExitDialogLayer = 20;

SceneObject& build_exit_dialog(Engine& engine, MainMenuScriptNew& menu) {
    SceneObject& dialog = build_dialog(engine, "Exit Dialog", "Leaving already?", {600, 340});
    ui_text(engine, &dialog, "Exit Text", "Do you want to quit the game?", ui_centre(0, -20, 520, 60), 30.0f);
    ui_button(engine, &dialog, "Yes", "Yes", ui_centre(-125, 95, 210, 90), {bind_operation(menu, "YesButtonClicked")},
              palette::kStop);
    // Escape then Enter must not quit by surprise: the focus starts on staying.
    ui_button(engine, &dialog, "No", "No", ui_centre(125, 95, 210, 90), {bind_operation(menu, "NoButtonClicked")},
              palette::kGo)
        .takes_focus_first = true;
    raise_dialog(dialog, kExitDialogLayer);
    return dialog;
}

// The ticks start as the run's sound setting has them, so a return to the menu shows it right.
SceneObject& build_sound_dialog(Engine& engine, MainMenuScriptNew& menu) {
    SceneObject& dialog = build_dialog(engine, "Sound Dialog", "Sound", {560, 360});
    ui_button(engine, &dialog, "ON", "ON", ui_centre(-110, 20, 200, 100), {bind_operation(menu, "ONButtonClicked")},
              palette::kGo);
    ui_button(engine, &dialog, "OFF", "OFF", ui_centre(110, 20, 200, 100), {bind_operation(menu, "OFFButtonClicked")},
              palette::kStop);
    UiImage& on_tick = ui_image(engine, &dialog, "Tick On", "tick", ui_centre(-110, 115, 64, 64), palette::kGold);
    UiImage& off_tick = ui_image(engine, &dialog, "Tick Off", "tick", ui_centre(110, 115, 64, 64), palette::kGold);
    on_tick.object().set_shown(!MainMenuScriptNew::isSoundOn);
    off_tick.object().set_shown(MainMenuScriptNew::isSoundOn);
    menu.tick = {on_tick.object(), off_tick.object()};
    UiButton& close = ui_button(engine, &dialog, "Sound Close", "", ui_centre(230, -130, 76, 76),
                                {bind_operation(menu, "SoundCloseButtonClicked")}, palette::kStop);
    close.sprite = "cross";
    return dialog;
}

void build_main_menu(Engine& engine) {
    build_click_sound(engine);
    SceneObject& music_player = build_music(engine);
    auto& menu = engine.create("Main Menu").add<MainMenuScriptNew>();

    build_menu_road(engine);
    build_pictures(engine);
    // The game's name stays at the top on every visit; on the first ones the logo covers it.
    ui_text(engine, nullptr, "Menu Title", "BUS DRIVE", ui_centre(0, 160.0f - 360.0f, 600, 90), 64.0f, palette::kGold);
    menu.logo = build_logo_badge(engine, "Logo", 160.0f).object();
    menu.MainMenuButtons = build_menu_buttons(engine, menu);

    LevelSelectionScript& list = build_level_list_panel(engine);
    menu.LevelSelection = list.object();
    list.logo = menu.logo;
    list.mainbtn = menu.MainMenuButtons;
    list.sound = music_player;
    menu.mainmenuesound = music_player;

    menu.RateUsDialog = build_rate_dialog(engine, menu);
    menu.ExitDialog = build_exit_dialog(engine, menu);
    menu.SoundDialog = build_sound_dialog(engine, menu);
    SettingsPanelScript& settings = build_settings_panel(engine, *menu.MainMenuButtons.object());
    ui_button(engine, menu.MainMenuButtons.object(), "Settings", "Settings", ui_rect(1.0f, 1.0f, -180, -60, 280, 80),
              {bind_operation(settings, "SettingsButtonClicked")}, frontend_colours::kPurple)
        .sprite = "gear";
    list.loadingscreenscript = &build_loading_screen(engine, "Opening the garage...");
    // The back key closes the topmost of these first: the settings panel, the sound setting, the
    // rating prompt, the level list.
    menu.BackKeyButtons = {settings.Panel->child("Settings Back"), menu.SoundDialog->child("Sound Close"),
                           menu.RateUsDialog->child("Later"), list.object().child("Level Back")};
}
}  // namespace

BUSDRIVE_REGISTER_SCENE(scenes::kMainMenu1, scenes::kMainMenu1Index, build_main_menu);
