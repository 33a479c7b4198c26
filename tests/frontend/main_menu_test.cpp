// The main menu on the real engine: what each start shows and stores, the rating prompt's
// rhythm, Escape, the sound setting and where it reaches, the music object across visits, the
// picture cycler and the store links.
#include <optional>

#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

class MainMenu : public FrontendTest {};

struct StartCase {
    const char* name;
    // A stored 1 marks a return from a level, which hides the logo; empty is logged as 0.
    std::optional<int> main;
    std::optional<int> starts;  // "ShowRateDialog" before this start
    std::optional<int> rated;
    bool logo_shown;
    bool prompt_shown;
    int starts_after;
};

TEST(MainMenuStart, EachStartShowsStoresAndPromptsAsItsStoreSays) {
    const StartCase cases[] = {
        {"fresh install", {}, {}, {}, true, false, 2},
        {"second start", {}, 2, {}, true, false, 3},
        {"third start", {}, 3, {}, true, true, 4},
        {"sixth start", {}, 6, 0, true, true, 7},
        {"seventh start", {}, 7, 0, true, false, 8},
        {"third start, already rated", {}, 3, 1, true, false, 4},
        {"any other rated value also stops it", {}, 9, 2, true, false, 10},
        {"back from a level", 1, 4, {}, false, false, 5},
        {"back from a level on a third start", 1, 12, {}, false, true, 13},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        reset_run(engine);
        if (c.main) engine.store().set_int(keys::kMain, *c.main);
        if (c.starts) engine.store().set_int(keys::kShowRateDialog, *c.starts);
        if (c.rated) engine.store().set_int(keys::kAlreadyRated, *c.rated);
        engine.set_time_scale(0.0f);
        LogCapture log;
        engine.load_scene_now(scenes::kMainMenu1);
        step_frames(engine, 1);

        EXPECT_EQ(is_shown(engine, "Logo"), c.logo_shown);
        EXPECT_TRUE(is_shown(engine, "Menu Title")) << "the game's name stays, under the logo when it shows";
        EXPECT_EQ(is_shown(engine, "Rate Us Dialog"), c.prompt_shown);
        EXPECT_TRUE(is_shown(engine, "MainMenuButtons")) << "the buttons are shown last in every case";
        EXPECT_FALSE(is_shown(engine, "Exit Dialog"));
        EXPECT_EQ(engine.store().get_int(keys::kShowRateDialog, -1), c.starts_after);
        ASSERT_FALSE(log.debug.empty());
        EXPECT_EQ(log.debug.front(), std::to_string(c.main.value_or(0)));
        EXPECT_EQ(engine.time().time_scale, 1.0f);
        EXPECT_EQ(engine.scripted_ads()->initialise_calls, 1);
        EXPECT_EQ(engine.scripted_ads()->banner_calls, 1);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
}

// Every start counts, "Later" does not stop the prompt, rating does for good.
TEST_F(MainMenu, PromptComesBackEveryThirdStartUntilThePlayerRates) {
    std::vector<int> prompted_on;
    // The count is 1 on the first start, so start 3 finds 3 and start 6 finds 6. Start 9 would
    // prompt as well, but the player has rated by then.
    for (int start_number = 1; start_number <= 10; ++start_number) {
        start(scenes::kMainMenu1);
        if (!is_shown(engine, "Rate Us Dialog")) continue;
        prompted_on.push_back(start_number);
        // The first prompt is put off and the next one accepted, so one run covers both answers.
        ASSERT_TRUE(press(engine, start_number == 3 ? "Later" : "Rate Now"));
        EXPECT_FALSE(is_shown(engine, "Rate Us Dialog"));
        EXPECT_TRUE(is_shown(engine, "MainMenuButtons"));
    }
    EXPECT_EQ(prompted_on, (std::vector<int>{3, 6}));
    EXPECT_EQ(engine.store().get_int(keys::kAlreadyRated, 0), 1);
    // 1 for the empty store plus ten starts: counting goes on after the player has rated.
    EXPECT_EQ(engine.store().get_int(keys::kShowRateDialog, 0), 11);
}

// The menu on its `starts`-th start (3 brings up the rating prompt), with `button` pressed.
void open_menu_at(Engine& engine, int starts, const char* button) {
    reset_run(engine);
    engine.store().set_int(keys::kShowRateDialog, starts);
    engine.load_scene_now(scenes::kMainMenu1);
    step_frames(engine, 1);
    if (button) {
        EXPECT_TRUE(press(engine, button));
    }
    step_frames(engine, 1);
}

// Escape is the Android back key: from the menu, and over the exit confirmation itself, it opens
// the exit confirmation (what it closes first is below).
TEST(MainMenuEscape, OpensTheExitDialogWhateverIsShown) {
    struct Case {
        const char* name;
        const char* button;  // pressed before Escape, or nullptr
        int starts;
    };
    const Case cases[] = {{"the menu", nullptr, 1},
                          {"the exit dialog itself", "Exit", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        open_menu_at(engine, c.starts, c.button);
        const uint64_t clicks_before = clicks(engine);
        engine.services().press_key(Key::escape);
        step_frames(engine, 1);
        EXPECT_TRUE(is_shown(engine, "Exit Dialog"));
        EXPECT_FALSE(is_shown(engine, "MainMenuButtons"));
        EXPECT_EQ(clicks(engine), clicks_before + 1);
        step_frames(engine, 1);
        EXPECT_EQ(clicks(engine), clicks_before + 1) << "the key counts only in the frame it went down";
    }
}

// The back key closes what is open over the menu, as its own button would, before it asks to
// quit: a second press, from the bare menu, opens the exit confirmation.
TEST(MainMenuEscape, ClosesWhatIsOpenBeforeAskingToQuit) {
    struct Case {
        const char* name;
        const char* button;  // pressed before Escape, or nullptr
        int starts;
        const char* closed;
    };
    const Case cases[] = {{"the sound setting", "Sound", 1, "Sound Dialog"},
                          {"the rating prompt", nullptr, 3, "Rate Us Dialog"},
                          {"the settings panel", "Settings", 1, "Settings Panel"},
                          {"the level list", "Play", 1, "Level Selection"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        open_menu_at(engine, c.starts, c.button);
        ASSERT_TRUE(is_shown(engine, c.closed));
        engine.services().press_key(Key::escape);
        step_frames(engine, 2);  // the list's Back reloads the menu
        EXPECT_EQ(engine.scene_name(), scenes::kMainMenu1);
        EXPECT_FALSE(is_shown(engine, c.closed));
        EXPECT_FALSE(is_shown(engine, "Exit Dialog"));
        EXPECT_TRUE(is_shown(engine, "MainMenuButtons"));
        EXPECT_EQ(engine.store().get_int(keys::kAlreadyRated, 0), 0) << "closing the prompt is Later, not Rate";
        engine.services().press_key(Key::escape);
        step_frames(engine, 1);
        EXPECT_TRUE(is_shown(engine, "Exit Dialog"));
    }
}

// While a chosen level loads, the list's Back is hidden: the key neither goes back nor asks to quit.
TEST_F(MainMenu, EscapeWhileALevelLoadsDoesNothing) {
    start(scenes::kMainMenu1);
    ASSERT_TRUE(press(engine, "Play"));
    step_frames(engine, 1);
    ASSERT_TRUE(press(engine, "Level 1 Button"));
    step_frames(engine, 1);
    engine.services().press_key(Key::escape);
    step_frames(engine, 1);
    EXPECT_FALSE(is_shown(engine, "Exit Dialog"));
    EXPECT_TRUE(is_shown(engine, "Loading Overlay")) << "the chosen level goes on loading";
}

TEST_F(MainMenu, ExitDialogQuitsOnYesAndGoesBackOnNo) {
    start(scenes::kMainMenu1);
    ASSERT_TRUE(press(engine, "Exit"));
    EXPECT_EQ(clicks(engine), 2u) << "Exit clicks, then opening the dialog clicks again";
    ASSERT_TRUE(press(engine, "No"));
    EXPECT_FALSE(is_shown(engine, "Exit Dialog"));
    EXPECT_TRUE(is_shown(engine, "MainMenuButtons"));
    // Checked between the two answers, so a quit caused by "No" cannot be mistaken for the one
    // from "Yes".
    EXPECT_FALSE(engine.services().is_quit_requested());
    ASSERT_TRUE(press(engine, "Exit"));
    ASSERT_TRUE(press(engine, "Yes"));
    EXPECT_TRUE(engine.services().is_quit_requested());
}

TEST_F(MainMenu, StoreLinksUseTheBuildsStoreIdentifierAndPublisher) {
    start(scenes::kMainMenu1);
    ASSERT_TRUE(press(engine, "More Apps"));
    EXPECT_EQ(engine.services().last_opened, std::string("market://search?q=pub:") + BUSDRIVE_PUBLISHER);
    // Looking at the publisher's other apps must not count as rating, or the prompt would stop for
    // a player who never rated.
    EXPECT_EQ(engine.store().get_int(keys::kAlreadyRated, 0), 0);
    ASSERT_TRUE(press(engine, "Rate Us"));
    EXPECT_EQ(engine.services().last_opened, std::string("market://details?id=") + BUSDRIVE_STORE_ID);
    EXPECT_EQ(engine.store().get_int(keys::kAlreadyRated, 0), 1);
}

TEST_F(MainMenu, PlayOpensTheLevelListAndItsBackReturnsToTheMenu) {
    start(scenes::kMainMenu1);
    ASSERT_TRUE(press(engine, "Play"));
    EXPECT_FALSE(is_shown(engine, "MainMenuButtons"));
    EXPECT_TRUE(is_shown(engine, "Level Selection"));
    step_frames(engine, 1);
    ASSERT_TRUE(press(engine, "Level Back"));
    // Two frames: the first switches to the newly loaded menu and the second gives it time to
    // start.
    step_frames(engine, 2);
    EXPECT_EQ(engine.scene_name(), scenes::kMainMenu1);
    EXPECT_FALSE(is_shown(engine, "Level Selection"));
    // The empty store counts as 1, the first start makes it 2 and the return makes it 3. Merely
    // hiding the list would have left it at 2.
    EXPECT_EQ(engine.store().get_int(keys::kShowRateDialog, 0), 3) << "the menu started again";
}

// Opening the setting already counts as off; ON and OFF decide. True means sound off.
TEST_F(MainMenu, SoundSettingSwitchesTheFlagTheTicksAndTheMenuSound) {
    start(scenes::kMainMenu1);
    ASSERT_TRUE(press(engine, "Sound"));
    EXPECT_TRUE(MainMenuScriptNew::isSoundOn);
    EXPECT_TRUE(is_shown(engine, "Sound Dialog"));
    ASSERT_TRUE(press(engine, "OFF"));
    EXPECT_TRUE(MainMenuScriptNew::isSoundOn);
    EXPECT_FALSE(is_shown(engine, "Sound Dialog"));
    EXPECT_FALSE(is_shown(engine, "Music Player"));
    // The ticks are read by their own shown flag because the dialog is already closed at this
    // point.
    EXPECT_FALSE(object_named(engine, "Tick On")->is_shown_self());
    EXPECT_TRUE(object_named(engine, "Tick Off")->is_shown_self());

    // Going back to ON from a real OFF matters: on a fresh menu the music already shows, and a
    // button that did nothing would pass.
    ASSERT_TRUE(press(engine, "Sound"));
    ASSERT_TRUE(press(engine, "ON"));
    EXPECT_FALSE(MainMenuScriptNew::isSoundOn);
    EXPECT_TRUE(is_shown(engine, "Music Player"));
    EXPECT_TRUE(object_named(engine, "Tick On")->is_shown_self());
    EXPECT_FALSE(object_named(engine, "Tick Off")->is_shown_self());
}

// Closing the dialog without a choice keeps the setting either way, ticks and music included.
TEST_F(MainMenu, SoundDialogsCloseButtonKeepsTheSetting) {
    start(scenes::kMainMenu1);
    for (const char* setting : {"OFF", "ON"}) {
        SCOPED_TRACE(setting);
        const bool off = std::string_view(setting) == "OFF";
        ASSERT_TRUE(press(engine, "Sound"));
        ASSERT_TRUE(press(engine, setting));
        ASSERT_TRUE(press(engine, "Sound"));
        const uint64_t clicks_before = clicks(engine);
        ASSERT_TRUE(press(engine, "Sound Close"));
        EXPECT_EQ(clicks(engine), clicks_before + 1);
        EXPECT_FALSE(is_shown(engine, "Sound Dialog"));
        EXPECT_EQ(MainMenuScriptNew::isSoundOn, off);
        EXPECT_EQ(is_shown(engine, "Music Player"), !off);
        EXPECT_EQ(object_named(engine, "Tick Off")->is_shown_self(), off);
    }
}

TEST_F(MainMenu, LevelListShowsItsSoundObjectOnlyWhileSoundIsOn) {
    for (bool sound_off : {true, false}) {
        SCOPED_TRACE(sound_off ? "sound off" : "sound on");
        start(scenes::kMainMenu1);
        // Written straight to the flag after the menu has started, so that only opening the list
        // can bring the music object into line with it.
        MainMenuScriptNew::isSoundOn = sound_off;
        object_named(engine, "Music Player")->set_shown(sound_off);  // the opposite of what the list must show
        ASSERT_TRUE(press(engine, "Play"));
        step_frames(engine, 1);
        EXPECT_EQ(is_shown(engine, "Music Player"), !sound_off);
    }
}

// Sound switched off on one visit stays off on the next, and the new menu acts on the music
// that survived, not on its own copy that removed itself.
TEST_F(MainMenu, SoundOffLastsIntoLaterVisits) {
    start(scenes::kMainMenu1);
    ASSERT_TRUE(press(engine, "Sound"));
    ASSERT_TRUE(press(engine, "OFF"));
    // A visit to the garage in between makes the second menu a newly loaded scene rather than the
    // same one still open.
    start(scenes::kBusSelection);
    start(scenes::kMainMenu1);
    EXPECT_TRUE(MainMenuScriptNew::isSoundOn);
    EXPECT_TRUE(object_named(engine, "Tick Off")->is_shown_self());
    EXPECT_FALSE(object_named(engine, "Tick On")->is_shown_self());
    EXPECT_FALSE(is_shown(engine, "Music Player"));
    // Switching back on shows which music object the new menu holds: if it held the copy that
    // removed itself, the surviving one would stay hidden.
    ASSERT_TRUE(press(engine, "Sound"));
    ASSERT_TRUE(press(engine, "ON"));
    EXPECT_TRUE(is_shown(engine, "Music Player"));
    EXPECT_EQ(engine.find_all_by_tag("music").size(), 1u);
}

// Notes, after every per-frame step and before the frame's destroys, whether any music object
// other than the first is playing: what the sound output would hear in that frame.
class SecondMusicListener final : public Behaviour {
public:
    static constexpr const char* kKindName = "SecondMusicListener";
    static void describe(Kind<SecondMusicListener>& kind) { kind.wants(Callback::after_frame); }
    void on_after_frame() override {
        // Looked up again in each frame, so no pointer is kept to a copy that is destroyed at the
        // frame's end.
        const std::vector<SceneObject*> music = engine().find_all_by_tag("music");
        // Starts at 1 because the surviving music object comes first in the list; the test relies
        // on the same order when it takes front() and back().
        for (size_t i = 1; i < music.size(); ++i)
            if (AudioSource* player = music[i]->get_in_children<AudioSource>(); player && player->is_playing()) heard = true;
    }
    // Stays true once set, so one playing frame is enough to be noticed. The test clears it before
    // the frame it watches.
    static inline bool heard = false;
};
BUSDRIVE_REGISTER_BEHAVIOUR(SecondMusicListener);

int music_objects(Engine& engine) { return static_cast<int>(engine.find_all_by_tag("music").size()); }

TEST_F(MainMenu, MusicSurvivesSceneChangesAndACopyFromASecondVisitRemovesItself) {
    start(scenes::kMainMenu1);
    ASSERT_EQ(music_objects(engine), 1);
    SceneObject* first = engine.find_all_by_tag("music").front();
    // A Ref turns empty when its object is destroyed, so it can be tested later, where a plain
    // pointer would be left dangling.
    const Ref<> original(first);
    AudioSource* player = first->get_in_children<AudioSource>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->is_playing());
    EXPECT_TRUE(player->loop);
    // Kept because is_playing() alone cannot tell music that went on from music that was started
    // again.
    const uint64_t plays = player->play_count();

    engine.load_scene_now(scenes::kBusSelection);
    step_frames(engine, 1);
    EXPECT_TRUE(original) << "kept alive through the garage";
    engine.load_scene_now(scenes::kMainMenu1);
    // No frame has run since the load, so the copy has not yet had its chance to remove itself.
    EXPECT_EQ(music_objects(engine), 2) << "the menu brings its own copy";
    SceneObject* copy = engine.find_all_by_tag("music").back();
    ASSERT_NE(copy, original.get());
    const Ref<AudioSource> copy_player(copy->get_in_children<AudioSource>());
    // Created after the load, so it is in the menu scene for the single frame in which the copy
    // lives.
    engine.create("Listener").add<SecondMusicListener>();
    SecondMusicListener::heard = false;
    step_frames(engine, 1);
    EXPECT_FALSE(SecondMusicListener::heard) << "the copy never plays, not even for the frame it lives";
    EXPECT_FALSE(copy_player) << "the copy is gone";
    EXPECT_EQ(music_objects(engine), 1);
    // The checks below use the first object's player through a plain pointer, which is valid only
    // while that object lives.
    ASSERT_TRUE(original);
    EXPECT_EQ(engine.find_all_by_tag("music").front(), original.get());
    EXPECT_EQ(player->play_count(), plays) << "the music was not restarted";
    EXPECT_TRUE(player->is_playing());
}

// Six seconds per picture, in the order 1, 2, 3, 4, 1.
TEST_F(MainMenu, PictureCyclerShowsEachPictureForSixSeconds) {
    struct Moment {
        float at_s;
        int picture;
    };
    // The moments lie 0.1 s before and after the changes at 6, 12 and 24 s, with one just after 18
    // s. The last one proves that picture 4 is followed by picture 1.
    const Moment moments[] = {{0.1f, 1}, {5.9f, 1}, {6.1f, 2}, {11.9f, 2}, {12.1f, 3}, {18.1f, 4}, {23.9f, 4}, {24.1f, 1}};
    start(scenes::kMainMenu1, 0);
    float now_s = 0.0f;
    for (const Moment& moment : moments) {
        // Steps only the time since the previous moment: from 0.1 to 5.9 s that is 5.8 s.
        step_seconds(engine, moment.at_s - now_s);
        now_s = moment.at_s;
        // Checks all four each time, so a picture left showing beside the right one fails too.
        for (int picture = 1; picture <= 4; ++picture)
            EXPECT_EQ(is_shown(engine, "Picture " + std::to_string(picture)), picture == moment.picture)
                << "at " << moment.at_s << " s, picture " << picture;
    }
}

}  // namespace
