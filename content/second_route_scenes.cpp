// The second route: the mode menu ("MainMenu"), the scrolling level list ("LevelSelection") and
// the environment choice ("Environment Selection"), which leads on to the garage.
#include <string>

#include "content/frontend_kit.h"
#include "frontend/back_key_script.h"
#include "frontend/environment_handler.h"
#include "frontend/game_constant.h"
#include "frontend/game_constants.h"
#include "frontend/level_manager_script.h"
#include "frontend/level_selection_script_scroll.h"
#include "frontend/mode_selection_script.h"
#include "game/game_keys.h"
#include "platform/engine.h"

namespace {
// The parts all three screens share. They get no parent object, so they belong to the scene itself
// and not to any one screen's holder.
void build_screen_frame(Engine& engine, std::string title, Colour sky) {
    build_click_sound(engine);
    build_backdrop(engine, nullptr, "Backdrop", sky);
    build_menu_road(engine);
    ui_text(engine, nullptr, "Screen Title", std::move(title), ui_rect(0.5f, 0.0f, 0, 120, 900, 80), 56.0f, palette::kGold);
}

// `operation` is looked up by name on `target`, so it must match the spelling that behaviour uses.
UiButton& back_button(Engine& engine, Behaviour& target, const char* operation) {
    UiButton& back = ui_button(engine, nullptr, "Back", "Back", ui_rect(0.0f, 1.0f, 130, -70, 210, 90),
                               {bind_operation(target, operation)}, palette::kStop);
    back.sprite = "home";
    // The back key's script is handed this same button, so the key and the on-screen button share
    // one bound operation and cannot drift apart.
    engine.create("Back Key").add<BackKeyScript>().BackButton = back.object();
    return back;
}

void build_mode_menu(Engine& engine) {
    build_screen_frame(engine, "Choose a Mode", frontend_colours::kSky);
    // Made before the buttons, because each binding below needs the behaviour it will call.
    auto& modes = engine.create("Mode Selection").add<ModeSelectionScript>();
    struct Mode {
        const char* name;
        const char* operation;
        Colour colour;
    };
    const Mode all[] = {{"Free Mode", "FreeModeClicked", palette::kGo},
                        {"Time Trial", "TimeTrialModeClicked", palette::kButton},
                        {"Arcade", "ArcadeModeClicked", frontend_colours::kPurple}};
    // Centres fall at -360, 0 and 360; buttons 320 wide leave gaps of 40.
    for (int i = 0; i < 3; ++i)
        ui_button(engine, nullptr, all[i].name, all[i].name, ui_centre(-360 + 360 * i, 0, 320, 160),
                  {bind_operation(modes, all[i].operation)}, all[i].colour);
    // Spelt in lower case for this behaviour, unlike the back operation on the other two screens.
    back_button(engine, modes, "backbuttonclicked");
}

// Ten level buttons in one long row under "Levels", each passing its level index.
void build_scrolling_levels(Engine& engine) {
    build_screen_frame(engine, "Choose a Level", frontend_colours::kSky);
    // The level list behaviour sits on its own object, while the buttons go under a separate group
    // that carries the LevelManagerScript. Clicks therefore go to `list`, not to the buttons'
    // parent.
    auto& list = engine.create("Level Selection").add<LevelSelectionScriptScroll>();
    SceneObject& levels = ui_group(engine, nullptr, names::kLevels);
    levels.add<LevelManagerScript>().LevelText =
        &ui_text(engine, nullptr, "Level Text", "Swipe through the levels", ui_centre(0, -170, 800, 50), 30.0f);
    // Names and captions count from 1 but the bound argument counts from 0: the first button is
    // "Level 1" at x -540 and passes 0, the tenth is "Level 10" at x 540 and passes 9. The start
    // of -540 centres the row for ten buttons only, so a different level count needs a different
    // start. A pitch of 120 with buttons 105 wide leaves gaps of 15.
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string number = std::to_string(i + 1);
        ui_button(engine, &levels, "Level " + number, number, ui_centre(-540 + 120 * i, 0, 105, 105),
                  {bind_operation(list, "LevelButtonClicked", i)}, i % 2 == 0 ? palette::kButton : frontend_colours::kPurple);
    }
    back_button(engine, list, "BackButtonClicked");
    // Switched on by a level choice, for the moment before the next screen appears.
    build_backdrop(engine, nullptr, names::kLoading, frontend_colours::kNight).set_enabled(false);
}

void build_environments(Engine& engine) {
    build_screen_frame(engine, "Choose a Place", frontend_colours::kSky);
    // One object holds the handler and both constant components, so they are created together and
    // share its lifetime.
    SceneObject& holder = engine.create("Environment Selection");
    auto& handler = holder.add<EnvironmentHandler>();
    holder.add<GameConstant>();
    holder.add<GameConstants>();  // holds the place chosen here
    struct Place {
        const char* name;
        Colour colour;
    };
    // Numbered from 1, like the environment the run starts with.
    const Place all[] = {{"City", palette::kButton}, {"Highway", palette::kGo}, {"Desert", frontend_colours::kOrange}};
    // The number passed is the row's position in the table plus one: City passes 1, Highway 2,
    // Desert 3. Reordering the table changes which number each place sends, so add new places at
    // the end.
    for (int i = 0; i < 3; ++i)
        ui_button(engine, nullptr, all[i].name, all[i].name, ui_centre(-360 + 360 * i, 0, 320, 160),
                  {bind_operation(handler, "EnvironmentButtonClicked", i + 1)}, all[i].colour);
    back_button(engine, handler, "BackButtonClicked");
}
}  // namespace

// Each registration ties a scene's name and index to the function that fills it; name, index and
// builder must stay matched.
BUSDRIVE_REGISTER_SCENE(scenes::kMainMenu, scenes::kMainMenuIndex, build_mode_menu);
BUSDRIVE_REGISTER_SCENE(scenes::kLevelSelection, scenes::kLevelSelectionIndex, build_scrolling_levels);
BUSDRIVE_REGISTER_SCENE(scenes::kEnvironmentSelection, scenes::kEnvironmentSelectionIndex, build_environments);
