// Completing a level: "CurrentLevel" advances, the time left becomes stars, the next level opens
// only from the highest open one, and the complete dialog shows the best stored stars.
#include "flow/game_complete_script.h"
#include "flow/result_time_text.h"
#include "platform/settings_store.h"
#include "tests/flow/level1_fixture.h"

namespace {

constexpr int kMissing = -1;

int shown_stars(const Engine& engine) {
    int count = 0;
    for (int i = 1; i <= 3; ++i) count += engine.find_by_name_quiet("Star" + std::to_string(i)) ? 1 : 0;
    return count;
}

struct OpeningCase {
    int level_index;
    int total_before;  // kMissing: never written
    int total_after;
};

TEST_F(Level1Test, TotalLevelsMovesOnlyWhenTheHighestOpenLevelIsCompleted) {
    const OpeningCase cases[] = {
        {0, kMissing, 2},  // first completion on a fresh install
        {2, 5, 5},         // level 3 while five are open
        {4, 5, 6},         // the highest open level
        {0, 3, 3},         // a replay
        {9, 10, 11},       // the tenth level opens them all
    };
    for (const OpeningCase& c : cases) {
        if (c.total_before != kMissing) engine.store().set_int(keys::kTotalLevels, c.total_before);
        start_level(c.level_index);
        confirm_objective();
        run_s(1.0f);
        controller().ShowGameComplete();
        EXPECT_EQ(stored(keys::kCurrentLevel), c.level_index + 1) << c.level_index;
        EXPECT_EQ(stored(keys::kTotalLevels), c.total_after) << c.level_index;
        EXPECT_TRUE(log.has_debug("here Web are current level" + std::to_string(c.level_index + 1)));
    }
}

TEST_F(Level1Test, CompletionShowsTheDialogHidesTheControlsAndSwapsTheSounds) {
    start_level(0);
    confirm_objective();
    run_s(15.0f);
    playercontroller::coinscore = 1200.0f;  // as if coins had been collected on the way
    controller().ShowGameComplete();
    EXPECT_TRUE(GameplayScript::isGameComplete);
    EXPECT_TRUE(is_shown("GameCompleteDialog"));
    EXPECT_FALSE(is_shown("AccelerateButton"));
    EXPECT_FALSE(object(names::kGPSound).get<AudioSource>()->is_playing());
    EXPECT_EQ(plays_of(names::kLevelCompleteSound), 1);
    EXPECT_EQ(text_of("RewardText"), "1200");
    EXPECT_TRUE(log.has_debug("here Web are total levels1"));
    // Reaching zero no longer ends the level.
    run_s(100.0f);
    EXPECT_FALSE(is_shown("GameFailDialog"));
    EXPECT_EQ(plays_of(names::kLevelFailsound), 0);
}

TEST_F(Level1Test, SeventyFiveSecondsLeftOnLevelOneEarnsThreeStars) {
    start_level(0);
    confirm_objective();
    run_s(15.0f);
    controller().ShowGameComplete();
    step_frames(engine, 1, kDt_s);  // the dialog's own start
    EXPECT_EQ(stored(keys::level_stars(1)), 3);
    EXPECT_EQ(shown_stars(engine), 3);
    EXPECT_EQ(GameCompleteScript::currentLevel, 1);
}

TEST_F(Level1Test, AWorseRunShowsTheBestStoredStars) {
    engine.store().set_int(keys::level_stars(1), 3);
    start_level(0);
    confirm_objective();
    run_s(45.0f);
    controller().ShowGameComplete();
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(stored(keys::level_stars(1)), 3);
    EXPECT_FALSE(log.has_debug("2 Stars"));
    EXPECT_EQ(shown_stars(engine), 3);
}

TEST_F(Level1Test, UnderASecondLeftGivesNoStarsButNextStillPlaysLevelTwo) {
    start_level(0);
    confirm_objective();
    run_s(89.5f);
    controller().ShowGameComplete();
    step_frames(engine, 1, kDt_s);
    EXPECT_FALSE(engine.store().has_int(keys::level_stars(1)));
    EXPECT_EQ(shown_stars(engine), 0);
    EXPECT_EQ(stored(keys::kTotalLevels), 2);
    EXPECT_EQ(object("NextButton").get<UiButton>()->label, "Next");
    press("NextButton");
    step_frames(engine, 2, kDt_s);
    EXPECT_EQ(engine.scene_name(), scenes::kLevel1);
    EXPECT_EQ(text_of("LevelTitle"), "Level 2");
    EXPECT_FALSE(GameplayScript::isGameComplete);
}

TEST_F(Level1Test, TheTenthLevelStoresTenAndElevenAndNextGoesHome) {
    engine.store().set_int(keys::kTotalLevels, 10);
    start_level(9);
    confirm_objective();
    run_s(1.0f);
    controller().ShowGameComplete();
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(stored(keys::kCurrentLevel), 10);
    EXPECT_EQ(stored(keys::kTotalLevels), 11);
    EXPECT_EQ(object("NextButton").get<UiButton>()->label, "Menu") << "there is no next level to promise";
    engine.set_time_scale(0.0f);  // Next must leave the time scale at 1 whatever it was
    press("NextButton");
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(engine.scene_name(), scenes::kMainMenu1);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
    EXPECT_EQ(GameCompleteScript::currentLevel, 10);
}

// The dialog says what this run left on the clock and what the next star up needed (level 1's
// thresholds are 60, 30 and 1 s), so a run one second short of a star shows why.
TEST_F(Level1Test, TheCompleteDialogSaysTheTimeLeftAndWhatTheNextStarNeeded) {
    struct Case {
        float driven_s;
        const char* line;
    };
    const Case cases[] = {
        {14.5f, "Time left 1 : 15"},
        {44.5f, "Time left 0 : 45   \u00b7   3 stars need 1 : 00"},
        {69.5f, "Time left 0 : 20   \u00b7   2 stars need 0 : 30"},
        {89.5f, "Time left 0 : 00   \u00b7   1 star needs 0 : 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driven_s);
        start_level(0);
        confirm_objective();
        run_s(c.driven_s);
        controller().ShowGameComplete();
        step_frames(engine, 1, kDt_s);  // the dialog's own start
        EXPECT_EQ(text_of("ResultTime"), c.line);
    }
}
}  // namespace

// A threshold reached exactly counts, as in the star rule; a clock gone past zero reads zero.
TEST(ResultTimeLine, ThresholdsCountWhenReachedExactly) {
    EXPECT_EQ(ResultTimeText::line_for(60.0f, 60.0f, 30.0f, 1.0f), "Time left 1 : 00");
    EXPECT_EQ(ResultTimeText::line_for(30.0f, 60.0f, 30.0f, 1.0f), "Time left 0 : 30   \u00b7   3 stars need 1 : 00");
    EXPECT_EQ(ResultTimeText::line_for(-0.01f, 60.0f, 30.0f, 1.0f), "Time left 0 : 00   \u00b7   1 star needs 0 : 01");
}
