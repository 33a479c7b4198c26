// The level list in the main menu, its hand-over through the loading screen to the garage, and
// the second route's screens.
#include <map>
#include <optional>

#include "frontend/game_constants.h"
#include "frontend/locked_level_hint.h"
#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

// Follows both ways from a menu to the garage: the main menu's level list with its loading screen,
// and the mode menu with its scrolling list and environment screen. This helper reaches the list
// as a player does, through Play, and steps a frame on each side of the press so the scene and
// then the list are ready. The display tests fill the store first, since locks, stars and hints
// are derived from it. The two routes store a chosen level differently, one as its index and the
// other as index plus one, and the tests pin down both.
void open_list(Engine& engine) {
    engine.load_scene_now(scenes::kMainMenu1);
    step_frames(engine, 1);
    ASSERT_TRUE(press(engine, "Play"));
    step_frames(engine, 1);
}

// Adds up the star icons that are shown, each true counting as 1. A level with no entry, or an
// entry with no Stars child, counts as 0.
int stars_shown(Engine& engine, int level_number) {
    SceneObject* entry = object_named(engine, "Level " + std::to_string(level_number));
    SceneObject* stars = entry ? entry->child("Stars") : nullptr;
    int shown = 0;
    if (stars)
        for (SceneObject* star : stars->children()) shown += star->is_shown();
    return shown;
}

// A missing button reads as not pressable. One that exists must carry a UiButton, because the
// component is dereferenced unchecked.
bool is_pressable(Engine& engine, int level_number) {
    SceneObject* button = object_named(engine, "Level " + std::to_string(level_number) + " Button");
    return button && button->get<UiButton>()->interactable;
}

// An empty total_levels means the entry is never written, which differs from storing a number. The
// stored total can exceed what is shown: 11 stands for the tenth level being done, yet ten levels
// are open.
struct DisplayCase {
    const char* name;
    std::optional<int> total_levels;
    std::map<int, int> stored_stars;  // level number -> stars
    int open;                         // levels shown unlocked
    std::map<int, int> shown_stars;   // level number -> star icons shown (others none)
};

TEST(LevelListDisplay, ShowsLocksButtonsAndStarsFromTheStore) {
    std::map<int, int> stars_on_all;
    // Gives 2, 3, 1 stars for levels 1, 2, 3 and repeats, so neighbouring levels always differ and
    // a list that is off by one level fails.
    for (int n = 1; n <= kLevelCount; ++n) stars_on_all[n] = 1 + n % 3;
    const DisplayCase cases[] = {
        {"fresh install", {}, {}, 1, {}},
        {"three open, two rated", 3, {{1, 3}, {2, 1}}, 3, {{1, 3}, {2, 1}}},
        {"stars of a level still locked stay hidden", 2, {{1, 2}, {5, 3}}, 2, {{1, 2}}},
        {"all ten open", 10, {{4, 2}}, 10, {{4, 2}}},
        {"tenth level done", 11, stars_on_all, 10, stars_on_all},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        reset_run(engine);
        if (c.total_levels) engine.store().set_int(keys::kTotalLevels, *c.total_levels);
        for (const auto& [level, stars] : c.stored_stars) engine.store().set_int(keys::level_stars(level), stars);
        const size_t stored_before = engine.store().entries().size();
        LogCapture log;
        open_list(engine);

        for (int n = 1; n <= kLevelCount; ++n) {
            SCOPED_TRACE("level " + std::to_string(n));
            const bool open = n <= c.open;
            EXPECT_EQ(is_shown(engine, "Lock " + std::to_string(n)), !open);
            EXPECT_EQ(is_pressable(engine, n), open);
            // A level missing from the map must show no icon. That covers stars stored for a
            // locked level, such as level 5's three while two levels are open.
            const auto wanted = c.shown_stars.find(n);
            EXPECT_EQ(stars_shown(engine, n), wanted == c.shown_stars.end() ? 0 : wanted->second);
        }
        // The menu's start adds its visit counter; the list itself writes nothing.
        EXPECT_EQ(engine.store().entries().size(), stored_before + 1);
        // A store without the entry counts as one open level, so the log reads totallevels1 and
        // selected level = 0; a stored 11 gives a selected level of 10.
        const int total = c.total_levels.value_or(1);
        EXPECT_TRUE(log.has_debug("currentlevel1"));
        EXPECT_TRUE(log.has_debug("totallevels" + std::to_string(total)));
        EXPECT_TRUE(log.has_debug("selected level = " + std::to_string(total - 1)));
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
}

class LevelList : public FrontendTest {};

// The button passes the 0-based index and it is stored unchanged.
TEST_F(LevelList, ChoosingALevelStoresItsIndexAndOpensTheLoadingScreen) {
    engine.store().set_int(keys::kTotalLevels, 10);
    open_list(engine);
    const uint64_t clicks_before = clicks(engine);
    ASSERT_TRUE(press(engine, "Level 5 Button"));
    EXPECT_EQ(engine.store().get_int(keys::kCurrentLevel, -1), 4);
    EXPECT_EQ(clicks(engine), clicks_before + 1);
    EXPECT_TRUE(is_shown(engine, "Loading Overlay"));
    for (const char* hidden : {"Level Back", "Level Grid", "Locks", "Level Title"}) EXPECT_FALSE(is_shown(engine, hidden)) << hidden;
    EXPECT_EQ(engine.scripted_ads()->interstitials_shown, 0) << "none was available";
}

TEST_F(LevelList, AnAvailableInterstitialShowsOverTheLoadingScreenWithoutHoldingItUp) {
    open_list(engine);
    // Made available only once the list is open, so the single advert counted belongs to the press
    // on the level.
    engine.scripted_ads()->interstitial_available = true;
    ASSERT_TRUE(press(engine, "Level 1 Button"));
    EXPECT_EQ(engine.scripted_ads()->interstitials_shown, 1);
    EXPECT_TRUE(is_shown(engine, "Loading Overlay"));
    step_frames(engine, 10);
    EXPECT_EQ(engine.scene_name(), scenes::kBusSelection);
}

// Writes down the bar's value at the end of every frame's steps, before the frame's scene switch.
class BarWatcher final : public Behaviour {
public:
    static constexpr const char* kKindName = "BarWatcher";
    static void describe(Kind<BarWatcher>& kind) { kind.wants(Callback::after_frame); }
    void on_after_frame() override { seen.push_back(object().get<UiSlider>()->value); }
    // Static so that the values outlive the watcher, which sits on an object of the menu scene. It
    // is shared by all watchers, so a test clears it before adding one.
    static inline std::vector<float> seen;
};
BUSDRIVE_REGISTER_BEHAVIOUR(BarWatcher);

// The held load stops at 0.9; the bar jumps from there to 1 in the frame that lets it switch.
TEST_F(LevelList, LoadingBarRunsUpToNinetyPercentThenJumpsToFull) {
    open_list(engine);
    BarWatcher::seen.clear();
    object_named(engine, "Loading Bar")->add<BarWatcher>();
    ASSERT_TRUE(press(engine, "Level 1 Button"));
    // Ends at the scene switch or after 30 frames, so a load that never finishes fails the next
    // check instead of looping for ever.
    for (int frame = 0; frame < 30 && engine.scene_name() == scenes::kMainMenu1; ++frame) step_frames(engine, 1);
    ASSERT_EQ(engine.scene_name(), scenes::kBusSelection);
    const std::vector<float>& seen = BarWatcher::seen;
    // Three values are the least that can show a climb before the jump, and the last check reads
    // the second to last.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 1.0f);
    for (size_t i = 0; i < seen.size(); ++i) {
        // Nothing from 0.9 up to just under 1 may be seen: the frame in which the load reaches 0.9
        // already shows the bar full.
        EXPECT_TRUE(seen[i] < 0.9f || seen[i] == 1.0f) << "frame " << i << " shows " << seen[i];
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_GT(seen[seen.size() - 2], 0.7f) << "the bar climbed before the jump";
}

class SecondRoute : public FrontendTest {};

TEST_F(SecondRoute, ModeButtonsRecordTheModeAndOpenTheScrollingList) {
    const std::pair<const char*, int> modes[] = {{"Free Mode", 1}, {"Time Trial", 2}, {"Arcade", 3}};
    for (const auto& [button, mode] : modes) {
        SCOPED_TRACE(button);
        // The previous pass ended in the level list, so the mode menu is loaded again for each
        // button.
        start(scenes::kMainMenu);
        ASSERT_TRUE(press(engine, button));
        EXPECT_EQ(engine.store().get_int(keys::kSelectedMode, 0), mode);
        step_frames(engine, 1);
        EXPECT_EQ(engine.scene_name(), scenes::kLevelSelection);
    }
    // The last pass left the scrolling list loaded, so this is that list's Back button.
    ASSERT_TRUE(press(engine, "Back"));
    step_frames(engine, 1);
    EXPECT_EQ(engine.scene_name(), scenes::kMainMenu);
}

// Unlike the main list, the scrolling list stores the button's index plus one.
TEST_F(SecondRoute, ScrollingListStoresTheIndexPlusOneThenEnvironmentLeadsToTheGarage) {
    start(scenes::kLevelSelection);
    SceneObject* loading = object_named(engine, "Loading");
    // The picture is in the scene from the start but disabled; the press enables it at once,
    // before the frame that changes scene.
    ASSERT_FALSE(loading->get<UiImage>()->is_enabled());
    ASSERT_TRUE(press(engine, "Level 5"));
    EXPECT_EQ(engine.store().get_int(keys::kCurrentLevel, -1), 5);
    EXPECT_TRUE(loading->get<UiImage>()->is_visible());
    step_frames(engine, 1);
    ASSERT_EQ(engine.scene_name(), scenes::kEnvironmentSelection);

    step_frames(engine, 1);
    ASSERT_TRUE(press(engine, "Desert"));
    // The environment is kept in a shared value outside the store, unlike the chosen mode and
    // level.
    EXPECT_EQ(GameConstants::enviormentNo, 3);
    step_frames(engine, 1);
    EXPECT_EQ(engine.scene_name(), scenes::kBusSelection);
}

TEST_F(SecondRoute, BackButtonsLeadToTheModeMenu) {
    for (const char* scene : {scenes::kLevelSelection, scenes::kEnvironmentSelection}) {
        SCOPED_TRACE(scene);
        start(scene);
        ASSERT_TRUE(press(engine, "Back"));
        step_frames(engine, 1);
        EXPECT_EQ(engine.scene_name(), scenes::kMainMenu);
    }
}

}  // namespace

namespace {
// A locked level answers a press with what opens it, for a moment; the open ones have no lock.
TEST(LevelListDisplay, PressingALockedLevelSaysWhichLevelOpensIt) {
    Engine engine;
    engine.store().set_int(keys::kTotalLevels, 3);
    open_list(engine);
    EXPECT_FALSE(is_shown(engine, "Lock 3")) << "level 3 is open";
    ASSERT_TRUE(press(engine, "Lock 4"));
    step_frames(engine, 1);
    EXPECT_TRUE(is_shown(engine, "Locked Hint"));
    EXPECT_EQ(text_of(engine, "Locked Hint"), "Finish Level 3 to open Level 4");
    step_seconds(engine, 2.6f);
    EXPECT_FALSE(is_shown(engine, "Locked Hint"));

    // The tile under the lock says the same, over all of the tile's own button.
    ASSERT_TRUE(press(engine, "Level 5 Locked Tile"));
    step_frames(engine, 1);
    EXPECT_EQ(text_of(engine, "Locked Hint"), "Finish Levels 3 and 4 to open Level 5") << "level 4 is locked too";
    // Offset and size must match exactly, so that a press anywhere on a locked tile gets the hint.
    const UiRect tile = object_named(engine, "Level 5 Button")->get<UiButton>()->rect;
    const UiRect catcher = object_named(engine, "Level 5 Locked Tile")->get<UiButton>()->rect;
    EXPECT_EQ(catcher.offset, tile.offset);
    EXPECT_EQ(catcher.size, tile.size);
    EXPECT_FALSE(is_shown(engine, "Level 3 Locked Tile")) << "an open level's tile plays it";
}

// The hint names every level still to finish, from the newest open one, never only a locked one.
TEST(LevelListDisplay, TheLockedHintNamesTheLevelsStillToFinish) {
    struct Case {
        int index;
        int open_levels;
        const char* hint;
    };
    // The index is 0-based: index 9 with one open level is Level 10, waiting for levels 1 to 9.
    // One level to finish is named alone, two are joined with "and", and more become a range. Zero
    // open levels still starts from Level 1, and index 0 has no level before it, so it gets the
    // general text.
    const Case cases[] = {{1, 1, "Finish Level 1 to open Level 2"},
                          {2, 1, "Finish Levels 1 and 2 to open Level 3"},
                          {9, 1, "Finish Levels 1 to 9 to open Level 10"},
                          {5, 5, "Finish Level 5 to open Level 6"},
                          {5, 0, "Finish Levels 1 to 5 to open Level 6"},
                          {0, 1, "This level is locked"}};
    for (const Case& c : cases) EXPECT_EQ(LockedLevelHint::hint_for(c.index, c.open_levels), c.hint) << c.index;
}

// The Sound button says which way the sound is, after the dialog changes it too.
TEST(MainMenuSound, TheSoundButtonShowsItsSetting) {
    // The flag is static and outlives the engine, so it is set before the test and put back after
    // it for tests that run later in the same process. Starting from false, the label reads On.
    MainMenuScriptNew::isSoundOn = false;
    Engine engine;
    engine.load_scene_now(scenes::kMainMenu1);
    step_frames(engine, 1);
    SceneObject* sound = object_named(engine, "Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->get<UiButton>()->label, "Sound: On");
    ASSERT_TRUE(press(engine, "Sound"));
    ASSERT_TRUE(press(engine, "OFF"));
    step_frames(engine, 1);
    EXPECT_EQ(sound->get<UiButton>()->label, "Sound: Off");
    MainMenuScriptNew::isSoundOn = false;
}
}  // namespace
