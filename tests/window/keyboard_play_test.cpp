// The real game played with the keyboard alone: Tab to a button, Enter to press it, from the
// splash through the menu, the level list, an advert, the garage and Level1's dialogs. Runs the
// headless engine with the window's own advert service; no window is opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/gameplay_script.h"
#include "flow/pause_menu_script.h"
#include "frontend/game_constants.h"
#include "frontend/level_selection_script.h"
#include "frontend/main_menu_script_new.h"
#include "game/game_keys.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"
#include "platform/window/button_focus.h"
#include "platform/window/house_ads.h"
#include "tests/window/house_ads_fixture.h"
#include "tests/support/test_support.h"
#include "courses/playercontroller.h"

namespace {
// Bounds the Tab presses, so a button that can't be reached fails the test instead of looping
// forever.
constexpr int kMostStops = 40;

class KeyboardPlay : public ::testing::Test {
protected:
    void SetUp() override {
        engine.services().opener = [](const std::string&) {};
    }

    Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
    HouseAds& ads = house_ads_mid_session(engine);
    const UiLayout layout = UiLayout::for_window({1280, 720});
    // Built from the engine and its adverts, so it must be declared after both. Knowing the
    // adverts lets Tab and Enter reach one that covers the screen.
    ButtonFocus focus{engine, &ads};

    std::string focused() const {
        const SceneObject* object = focus.focused_button().object();
        return object ? object->name() : "";
    }
    std::vector<std::string> stop_names() const {
        std::vector<std::string> names;
        for (const FocusStop& stop : focus_stops(engine, layout, &ads))
            names.push_back(stop.button ? stop.button.object()->name() : "(advert)");
        return names;
    }
    // Tab until `name` has the focus (the first Tab shows the ring), then Enter.
    void tab_and_enter(const std::string& name) {
        // The name alone is not enough: focus can rest on the button while the ring is hidden, and
        // Enter might then only show the ring.
        for (int i = 0; i <= kMostStops && !(focus.is_ring_shown() && focused() == name); ++i)
            focus.move(FocusMove::next, layout);
        // Failing here returns from the helper before Enter, so no wrong button is pressed, but
        // the calling test continues.
        ASSERT_EQ(focused(), name) << "Tab never reached it; the stops are " << ::testing::PrintToString(stop_names());
        focus.activate(layout);
        step_frames(engine, 1);
    }
    void close_advert() {
        ASSERT_TRUE(ads.covers_screen());
        EXPECT_EQ(stop_names(), std::vector<std::string>{"(advert)"});
        // The advert is the only stop, so Enter closes it without a Tab first, and the cover is
        // gone before another frame runs.
        focus.activate(layout);
        EXPECT_FALSE(ads.covers_screen());
    }
    void run_until_scene(const std::string& scene, float most_s = 10.0f) {
        // Waits by stepping frames, about 600 at the default limit, so a scene that never arrives
        // fails the assertion below. The extra step afterwards gives the new scene a frame before
        // its buttons are looked for.
        for (float waited_s = 0.0f; engine.scene_name() != scene && waited_s < most_s; waited_s += 1.0f / 60.0f)
            step_frames(engine, 1);
        ASSERT_EQ(engine.scene_name(), scene);
        step_frames(engine, 1);
    }
};

TEST_F(KeyboardPlay, FromTheSplashToALevelAndThroughItsDialogs) {
    engine.load_scene_now(scenes::kSplash);
    run_until_scene(scenes::kMainMenu1);
    tab_and_enter("Play");
    tab_and_enter("Level 1 Button");
    close_advert();  // the level list offers an interstitial as the garage loads
    run_until_scene(scenes::kBusSelection);
    tab_and_enter("Select");
    run_until_scene(scenes::kLevel1);

    EXPECT_EQ(stop_names(), std::vector<std::string>{"OkButton"}) << "the objective dialog alone";
    EXPECT_FALSE(is_bus_driven(engine)) << "before the clock starts the arrows move the focus";
    focus.activate(layout);  // the dialog's only button: one Enter presses it
    step_frames(engine, 1);
    EXPECT_TRUE(GameplayScript::isGameStarted);
    EXPECT_TRUE(is_bus_driven(engine)) << "the arrows drive once the level runs";

    tab_and_enter("PauseButton");
    EXPECT_TRUE(PauseMenuScript::isGamePaused);
    EXPECT_EQ(stop_names(), (std::vector<std::string>{"ResumeButton", "PauseRestartButton", "GhostButton", "PauseHomeButton",
                                                     "PauseSettingsButton"}));
    EXPECT_FALSE(is_bus_driven(engine)) << "paused: the arrows move the focus";
    EXPECT_TRUE(focus.ring(layout).has_value());
    tab_and_enter("ResumeButton");
    EXPECT_FALSE(PauseMenuScript::isGamePaused);
    EXPECT_FALSE(focus.ring(layout).has_value()) << "the ring left with the pause dialog";
    focus.activate(layout);  // a stray Enter while driving: no ring, nothing pressed
    step_frames(engine, 1);
    EXPECT_FALSE(focus.is_ring_shown()) << "the ring does not come back onto the driving controls";
    focus.activate(layout);
    step_frames(engine, 1);
    EXPECT_FALSE(PauseMenuScript::isGamePaused);
    for (const VehicleController* vehicle : engine.find_all<VehicleController>())
        EXPECT_FALSE(vehicle->police_light_on) << "the siren was not toggled by surprise";

    engine.find_first<GameplayScript>()->ShowGameComplete();
    EXPECT_EQ(stop_names(), (std::vector<std::string>{"ReplayButton", "ShineButton", "CompleteHomeButton", "NextButton"}));
    focus.move(FocusMove::next, layout);  // the ring is hidden: the first key shows it where focus starts
    EXPECT_EQ(focused(), "NextButton") << "the focus starts on Next";
    tab_and_enter("NextButton");
    run_until_scene(scenes::kLevel1);
    EXPECT_EQ(engine.store().get_int(keys::kCurrentLevel, -1), 1);
    tab_and_enter("OkButton");
    EXPECT_TRUE(GameplayScript::isGameStarted);
}

TEST_F(KeyboardPlay, ALevelThatRunsOutOfTimeEndsOnDialogsTheKeyboardReaches) {
    engine.store().set_int(keys::kSelectedBus, 1);
    engine.load_scene_now(scenes::kLevel1);
    step_frames(engine, 1);
    tab_and_enter("OkButton");
    step_seconds(engine, engine.find_first<GameplayScript>()->LevelTime + 1.0f);
    ASSERT_TRUE(GameplayScript::isGameComplete) << "the clock ran out";
    EXPECT_EQ(stop_names(), (std::vector<std::string>{"ReplayButton", "FailHomeButton", "FailRestartButton"}));
    focus.ring(layout);  // the ring is still up from the objective dialog, and moves into this one
    EXPECT_EQ(focused(), "FailRestartButton") << "the focus starts on Restart";
    tab_and_enter("FailHomeButton");
    run_until_scene(scenes::kMainMenu1);
    close_advert();  // the menu offers one on the way back
    tab_and_enter("Play");
}

// Play opens the level list with the focus on the newest open level, so Enter plays on from where
// the player left off; a level that cannot be played is passed over.
TEST(KeyboardLevelList, TheFocusStartsOnTheNewestOpenLevel) {
    struct Case {
        int total_levels;
        std::vector<int> unplayable;  // level indices
        const char* focused;
    };
    const Case cases[] = {{1, {}, "Level 1 Button"},
                          {4, {}, "Level 4 Button"},
                          {11, {}, "Level 10 Button"},
                          {4, {3}, "Level 3 Button"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total_levels);
        Engine engine{EngineOptions{"", std::make_unique<HouseAds>()}};
        HouseAds& ads = house_ads_mid_session(engine);
        engine.services().opener = [](const std::string&) {};
        engine.store().set_int(keys::kTotalLevels, c.total_levels);
        engine.load_scene_now(scenes::kMainMenu1);
        step_frames(engine, 1);
        engine.for_each_object([&](SceneObject& object) {  // the list's panel is still hidden
            if (auto* list = object.get<LevelSelectionScript>()) list->unplayable_levels = c.unplayable;
        });
        const UiLayout layout = UiLayout::for_window({1280, 720});
        ButtonFocus focus{engine, &ads};
        focus.move(FocusMove::next, layout);  // the ring comes up on Play
        focus.activate(layout);
        step_frames(engine, 1);
        ASSERT_TRUE(focus.ring(layout).has_value());
        EXPECT_EQ(focus.focused_button().object()->name(), c.focused);
    }
}

// The rating prompt opens by itself on every third start: the focus waits on Later, so an Enter
// meant for the menu neither opens the store nor stops the prompt for good.
TEST_F(KeyboardPlay, TheRatingPromptsFocusStartsOnLater) {
    engine.store().set_int(keys::kShowRateDialog, 3);
    engine.load_scene_now(scenes::kMainMenu1);
    step_frames(engine, 1);
    ASSERT_EQ(stop_names(), (std::vector<std::string>{"Rate Now", "Later"}));
    focus.move(FocusMove::next, layout);
    EXPECT_EQ(focused(), "Later");
    focus.activate(layout);
    step_frames(engine, 1);
    EXPECT_EQ(engine.store().get_int(keys::kAlreadyRated, 0), 0);
}

// The garage's focus starts on DRIVE: Enter drives the bus on show, as the mouse would.
TEST_F(KeyboardPlay, TheGaragesFocusStartsOnDrive) {
    engine.load_scene_now(scenes::kBusSelection);
    step_frames(engine, 1);
    focus.move(FocusMove::next, layout);  // the first key shows the ring where the focus starts
    EXPECT_EQ(focused(), "Select");
}

// The front end's dialogs hold the focus inside them, as they hold the pointer.
TEST_F(KeyboardPlay, MenuDialogsKeepTheFocusToThemselves) {
    engine.load_scene_now(scenes::kMainMenu1);
    step_frames(engine, 1);
    EXPECT_EQ(stop_names(), (std::vector<std::string>{"Play", "Rate Us", "More Apps", "Sound", "Exit", "Settings"}));
    tab_and_enter("Exit");
    EXPECT_EQ(stop_names(), (std::vector<std::string>{"Yes", "No"}));
    focus.ring(layout);
    EXPECT_EQ(focused(), "No") << "Enter right after opening it stays in the game";
    tab_and_enter("No");
    tab_and_enter("Sound");
    EXPECT_EQ(stop_names(), (std::vector<std::string>{"Sound Close", "ON", "OFF"}));
    tab_and_enter("ON");
    EXPECT_TRUE(focus.ring(layout).has_value());
    EXPECT_EQ(focused(), "Play") << "the dialog closed with its button: focus falls to the first";
}
}  // namespace
