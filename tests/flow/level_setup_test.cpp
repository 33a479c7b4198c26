// Scene start of the gameplay scene: the level table row, the bus, the sound object, and the
// briefing state in which the clock neither runs nor times out.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/shipped_levels.h"
#include "flow/level_table.h"
#include "platform/settings_store.h"
#include "platform/vehicle_kit.h"
#include "tests/flow/level1_fixture.h"

namespace {

// A level with a points finish shows the table's objective and target; any other level keeps the
// table's target for the controller but tells the player its steps are the goal.
struct RowCase {
    int level_index;
    const char* title;
    const char* objective;
    const char* target;
    float points_target;
    float limit_s;
    float star1_s, star2_s;
};

class LevelRowTest : public Level1Test, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LevelRowTest, AppliesItsRowOfTheLevelTable) {
    const RowCase& row = GetParam();
    start_level(row.level_index);
    GameplayScript& gameplay = controller();
    EXPECT_EQ(text_of("LevelTitle"), row.title);
    EXPECT_EQ(text_of("ObjectiveText"), row.objective);
    EXPECT_EQ(text_of("TargetText"), row.target);
    EXPECT_FLOAT_EQ(GameplayScript::CoinsTarget, row.points_target);
    EXPECT_FLOAT_EQ(gameplay.LevelTime, row.limit_s);
    EXPECT_FLOAT_EQ(gameplay.star1, row.star1_s);
    EXPECT_FLOAT_EQ(gameplay.star2, row.star2_s);
    EXPECT_FLOAT_EQ(gameplay.star3, 1.0f);
    // The dialog names the limit the star times count down from.
    EXPECT_EQ(text_of("StarTimesHeading"), "Time limit " + GameplayScript::ToMinuteSeconds(row.limit_s) +
                                               "   \u00b7   stars for the time left at the finish");
    EXPECT_TRUE(log.has_debug("currentLEVEL" + std::to_string(row.level_index)));
    // The bus container stands at the level's start, and the level's template is in the scene.
    const SceneObject& cars = object(names::kCars);
    EXPECT_EQ(cars.position(), level_start_position(*shipped_levels()[row.level_index].plan));
    EXPECT_TRUE(is_shown("Level " + std::to_string(row.level_index + 1)));
}

INSTANTIATE_TEST_SUITE_P(FirstAndLast, LevelRowTest,
                         ::testing::Values(RowCase{0, "Level 1", "Finish the steps before the time runs out", "bonus points",
                                                   1000, 90, 60, 30},
                                           RowCase{9, "Level 10", "Pick Coins and get 2500 Points ", "2500", 2500, 270,
                                                   150, 100}));

// Thresholds are seconds left on the clock, so more stars need a larger value. Level 1 reads 90 >
// 60 > 30 > 1; a first threshold at or above the limit would demand a finish that used no time.
TEST(LevelTable, EveryRowOrdersItsThresholdsAndFitsTheLimit) {
    for (const LevelRow& row : level_table()) {
        EXPECT_GT(row.star1_s, row.star2_s) << row.title;
        EXPECT_GT(row.star2_s, row.star3_s) << row.title;
        EXPECT_LT(row.star1_s, row.level_time_s) << row.title;
        // The trailing space belongs to the text, and the row test above compares it exactly.
        EXPECT_EQ(row.objective.back(), ' ') << row.title;
    }
}

TEST_F(Level1Test, SetupLogsLevelAndBusInOrder) {
    start_level(0, 1);
    const std::vector<std::string> wanted{"currentlevel=0", "1", "currentLEVEL0"};
    size_t at = 0;
    // Matches an ordered subsequence: the index moves on only when a line equals the next wanted
    // one, so other lines may come between, but a wrong order leaves it short of 3.
    for (const auto& line : log.debug)
        if (at < wanted.size() && line == wanted[at]) ++at;
    EXPECT_EQ(at, wanted.size());
}

TEST_F(Level1Test, ShowsOnlyTheSelectedBusAndGivesItToTheChaseCamera) {
    start_level(0, 3);
    // Comparing with number == 3 checks both directions in one pass: bus 3 must be shown and the
    // others hidden.
    for (int number = 1; number <= kBusCount; ++number)
        EXPECT_EQ(is_shown("Bus " + std::to_string(number)), number == 3) << number;
    auto* camera = engine.find_first<ChaseCamera>();
    ASSERT_NE(camera, nullptr);
    // Compares addresses, so the camera must follow the very object in the scene, not another with
    // the same name.
    EXPECT_EQ(camera->target.object(), &object("Bus 3"));
}

TEST_F(Level1Test, BusNumberOutsideTheFleetFallsBackToBusOneWithOneLine) {
    start_level(0, 0);
    EXPECT_TRUE(is_shown("Bus 1"));
    // The scene's vehicle manager reports its own reading of the same number.
    EXPECT_EQ(std::count(log.errors.begin(), log.errors.end(),
                         "GameplayScript: \"SelectedBus\" 0 is not a bus number 1..5; bus 1 is used"),
              1);
}

TEST_F(Level1Test, BriefingKeepsTheClockStillAndNeverTimesOut) {
    start_level(0);
    const std::string before = clock();
    // 120 s is longer than level 1's 90 s limit, so a clock that ran during the briefing would
    // have failed the level by now.
    run_s(120.0f);
    EXPECT_EQ(clock(), before);
    EXPECT_FALSE(is_shown("GameFailDialog"));
    EXPECT_FALSE(GameplayScript::isGameComplete);
    EXPECT_FALSE(is_shown("AccelerateButton"));
    EXPECT_TRUE(is_shown("ObjectiveDialog"));
}

TEST_F(Level1Test, ConfirmingShowsTheControlsAndTheFirstClockTextIsOneTwentyNine) {
    start_level(0);
    confirm_objective();
    EXPECT_TRUE(GameplayScript::isGameStarted);
    EXPECT_FALSE(is_shown("ObjectiveDialog"));
    EXPECT_TRUE(is_shown("AccelerateButton"));
    EXPECT_TRUE(is_shown("PauseButton"));
    // One frame takes the time just below 90 s, and the text drops the fraction instead of
    // rounding, which gives 1 : 29.
    step_frames(engine, 1, kDt_s);
    EXPECT_EQ(clock(), "1 : 29");
}

TEST_F(Level1Test, WritesThePhysicsClockEveryFrameEvenBeforeTheStart) {
    start_level(0);
    run_s(1.0f);
    // The default of -1 makes a missing entry fail the comparison.
    EXPECT_FLOAT_EQ(engine.store().get_float(keys::kTime, -1.0f), static_cast<float>(engine.time().physics_time));
    // Without this check the line above would also pass if both values stayed at 0.
    EXPECT_GT(engine.time().physics_time, 0.9);
}

TEST_F(Level1Test, SoundOffHidesTheGameplayMusicForTheWholeLevel) {
    // True is the sound-off state here, despite the name. It is set before the scene starts so
    // that the start already sees it.
    MainMenuScriptNew::isSoundOn = true;
    start_level(0);
    EXPECT_FALSE(is_shown(names::kGPSound));
    confirm_objective();
    run_s(5.0f);
    EXPECT_FALSE(is_shown(names::kGPSound));
}

TEST_F(Level1Test, SoundOnShowsTheGameplayMusic) {
    start_level(0);
    EXPECT_TRUE(is_shown(names::kGPSound));
}

// A controller whose content wired nothing names what is missing and the level still runs.
TEST(GameplayScriptContent, UnwiredControllerLogsAndCarriesOn) {
    Engine engine;
    LogCapture log;
    engine.add_scene("Bare", 90, [](Engine& e) { e.create("Controller").add<GameplayScript>(); });
    engine.store().set_int(keys::kSelectedBus, 1);
    engine.load_scene_now("Bare");
    step_frames(engine, 2);
    GameplayScript& gameplay = *engine.find_first<GameplayScript>();
    // The bare scene has no objective dialog to confirm, so the start flag is set by hand.
    GameplayScript::isGameStarted = true;
    gameplay.GameCompleteForAdsCalling();
    step_seconds(engine, 3.0f);
    gameplay.ShowGameOver();
    gameplay.pausebuttonclicked();
    // The pause call above stops time through the time scale, so it is put back to 1.
    engine.set_time_scale(1.0f);
    EXPECT_TRUE(log.has_error("GameplayScript.TimeText"));
    EXPECT_TRUE(log.has_error("GameplayScript.Bike"));
    EXPECT_TRUE(log.has_error("no level template"));
    EXPECT_TRUE(log.has_error("\"please wait\""));
    EXPECT_TRUE(GameplayScript::isGameComplete);
    // The flag is static and outlives this engine, so it is cleared before the test ends.
    GameplayScript::isGameStarted = false;
}

}  // namespace
