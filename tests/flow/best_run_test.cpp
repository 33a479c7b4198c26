// The best run of each level with each bus: the rule that rates a finished run against the kept
// one, the store that keeps it, and the level's end that applies it to the run just played.
#include <gtest/gtest.h>

#include <limits>

#include "game/best_run.h"
#include "game/game_keys.h"
#include "platform/settings_store.h"
#include "tests/flow/ghost_fixture.h"

namespace {

// The level comes last and defaults to 1, so the rule cases and the level 1 keeper cases leave it
// out while the store cases pass 3 or 5. The order differs from RunOutcome's own fields, where the
// level stands before the stars.
RunOutcome completed(int stars, float seconds_left, int points, int level = 1) {
    return {RunEnding::complete, level, stars, seconds_left, points};
}

// An empty `kept` stands for a level and bus with no run stored yet.
struct RuleCase {
    const char* what;
    RunOutcome run;
    std::optional<RunOutcome> kept;
    bool beats;
};

// The rows set the fields against each other, so a rule that weighed them in another order or
// added them up would fail. With 2 stars, 40.0 s and 1200 points kept, a run of 2 stars and 39.5 s
// loses despite its 9000 points, because points count only once stars and seconds are equal.
TEST(BestRunRule, StarsThenSecondsLeftThenPointsAndOnlyACompletedRun) {
    const RunOutcome kept = completed(2, 40.0f, 1200);
    const RuleCase cases[] = {
        {"the first completed run", completed(0, 0.5f, 0), std::nullopt, true},
        {"more stars, less time left and fewer points", completed(3, 20.0f, 100), kept, true},
        {"fewer stars, more time left and more points", completed(1, 80.0f, 9000), kept, false},
        {"same stars, more time left, fewer points", completed(2, 40.5f, 0), kept, true},
        {"same stars, less time left, more points", completed(2, 39.5f, 9000), kept, false},
        {"same stars and time, more points", completed(2, 40.0f, 1300), kept, true},
        {"same stars and time, fewer points", completed(2, 40.0f, 1100), kept, false},
        {"a tie keeps the earlier run", kept, kept, false},
        {"a failed run never replaces a completed one", {RunEnding::failed, 1, 3, 90.0f, 9000}, kept, false},
        {"a failed run is no best run of its own", {RunEnding::failed, 1, 0, 10.0f, 0}, std::nullopt, false},
        {"nor is a run left from the pause menu", {RunEnding::left, 1, 0, 50.0f, 0}, std::nullopt, false},
    };
    for (const RuleCase& c : cases) EXPECT_EQ(beats(c.run, c.kept), c.beats) << c.what;
}

TEST(BestRunStore, KeepsEachLevelAndBusApartAndTheBestOverBuses) {
    SettingsStore store(SettingsStore::kInMemory);
    // The reading call takes the level and then the bus, here level 3 with bus 1. keep_if_best
    // takes only the bus, since the run carries its own level.
    EXPECT_FALSE(kept_best_run(store, 3, 1));
    EXPECT_TRUE(keep_if_best(store, 1, completed(2, 35.0f, 0, 3)));
    EXPECT_FALSE(keep_if_best(store, 1, completed(2, 30.0f, 0, 3))) << "slower with the same bus";
    EXPECT_TRUE(keep_if_best(store, 4, completed(2, 30.0f, 0, 3))) << "the first run with another bus";
    EXPECT_TRUE(keep_if_best(store, 2, completed(3, 61.0f, 0, 3)));
    EXPECT_EQ(kept_best_run(store, 3, 1), completed(2, 35.0f, 0, 3));
    EXPECT_EQ(kept_best_run(store, 3, 4), completed(2, 30.0f, 0, 3));
    EXPECT_FALSE(kept_best_run(store, 4, 1)) << "another level";
    // Bus 2's run wins on its 3 stars; the other two buses have 2 each.
    EXPECT_EQ(best_run_of_level(store, 3), completed(3, 61.0f, 0, 3));
    EXPECT_FALSE(best_run_of_level(store, 2));
    // The keys are spelled out here instead of built by the helper, so a change to the stored
    // names, which would lose sight of records already saved, fails the test.
    EXPECT_EQ(store.get_int("level3bus2beststars"), 3);
    EXPECT_EQ(store.get_float("level3bus2bestsecondsleft"), 61.0f);
}

struct HostileCase {
    const char* what;
    int stars;
    float seconds_left;
    int points;
};

// Each row spoils one field and keeps the others in range, so a failure points to the check on
// that field.
TEST(BestRunStore, ARecordOutOfRangeIsNoneAndTheNextCompletedRunReplacesIt) {
    const HostileCase cases[] = {
        {"stars above three", 7, 30.0f, 0},
        {"stars below none", -1, 30.0f, 0},
        {"seconds not a number", 3, std::numeric_limits<float>::quiet_NaN(), 0},
        {"seconds without end", 3, std::numeric_limits<float>::infinity(), 0},
        {"seconds below none", 3, -5.0f, 0},
        {"points below none", 3, 30.0f, -100},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store(SettingsStore::kInMemory);
        // The fields are written straight to their keys because the rating rule would otherwise
        // decide whether they are stored.
        store.set_int(keys::best_run(5, 1, "stars"), c.stars);
        store.set_float(keys::best_run(5, 1, "secondsleft"), c.seconds_left);
        store.set_int(keys::best_run(5, 1, "points"), c.points);
        EXPECT_FALSE(kept_best_run(store, 5, 1));
        EXPECT_FALSE(best_run_of_level(store, 5));
        // One star and 2 s would lose to a record of 3 stars if that record still counted, so
        // being kept shows the bad one is treated as absent.
        EXPECT_TRUE(keep_if_best(store, 1, completed(1, 2.0f, 0, 5)));
        EXPECT_EQ(kept_best_run(store, 5, 1), completed(1, 2.0f, 0, 5));
    }
}

// How a run of level 1 (90 s; 3 stars from 60 s left, 2 from 30, 1 from 1) goes.
enum class Ending { complete_after, fail_after };
// `kept_before` seeds a result only, with no path, so `path_kept` is false wherever the played run
// does not replace it.
struct KeeperCase {
    const char* what;
    std::optional<RunOutcome> kept_before;
    Ending ending;
    float after_s;
    std::optional<RunOutcome> kept_after;
    bool path_kept;  // this run's path is the ghost's now
};

class BestRunKeeping : public GhostTest {};

// The expected seconds are the level's 90 less the time played: completing after 40 s leaves 50 s
// and 2 stars, which beats a kept 2 stars with 35 s.
TEST_F(BestRunKeeping, ALevelsEndKeepsTheRunThatBeatsTheKeptOne) {
    const KeeperCase cases[] = {
        {"a first completion", std::nullopt, Ending::complete_after, 20.0f, completed(3, 70.0f, 0), true},
        {"a slower completion", completed(3, 75.0f, 0), Ending::complete_after, 20.0f, completed(3, 75.0f, 0), false},
        {"a faster completion", completed(2, 35.0f, 0), Ending::complete_after, 40.0f, completed(2, 50.0f, 0), true},
        {"a failure after a completion", completed(1, 5.0f, 0), Ending::fail_after, 10.0f, completed(1, 5.0f, 0), false},
        {"a failure with nothing kept", std::nullopt, Ending::fail_after, 10.0f, std::nullopt, false},
    };
    int bus = 0;  // each case with a bus of its own, so no case sees another's run
    for (const KeeperCase& c : cases) {
        SCOPED_TRACE(c.what);
        ++bus;
        if (c.kept_before) keep_if_best(engine.store(), bus, *c.kept_before);
        // Levels are counted from 0 here but from 1 in the stored records, so index 0 is read back
        // below as level 1.
        start_level(0, bus);
        confirm_objective();
        run_s(c.after_s);
        if (c.ending == Ending::complete_after) controller().complete_now();
        else controller().fail_now(FailReason::time_up);
        step_frames(engine, 2, kDt_s);
        const std::optional<RunOutcome> kept = kept_best_run(engine.store(), 1, bus);
        // This must stop the test on a mismatch, because the block below reads both optionals
        // after testing only one.
        ASSERT_EQ(kept.has_value(), c.kept_after.has_value());
        if (kept) {
            EXPECT_EQ(kept->stars, c.kept_after->stars);
            EXPECT_NEAR(kept->seconds_left, c.kept_after->seconds_left, 0.05f);
        }
        const PoseTrack* path = kept_path(1, bus);
        ASSERT_EQ(path != nullptr, c.path_kept);
        if (path) {
            EXPECT_NEAR(path->duration_s(), c.after_s, 0.05f) << "the path of the run just played";
        }
    }
}

// Bus 2 plays twice, leaving 40 s and then 45 s, with bus 3's run of 60 s in between, so a better
// run must replace its own bus's record and leave the other bus's alone. Bus 3 ends right at the
// three-star limit, so only seconds are compared: it leads on them even if a frame's rounding
// costs it the star.
TEST_F(BestRunKeeping, EachBusKeepsItsOwnRunAndTheLevelsBestIsTheBestOfThem) {
    const struct {
        int bus;
        float after_s;
    } runs[] = {{2, 50.0f}, {3, 30.0f}, {2, 45.0f}};
    for (const auto& run : runs) {
        start_level(0, run.bus);
        confirm_objective();
        run_s(run.after_s);
        controller().complete_now();
        step_frames(engine, 2, kDt_s);
    }
    EXPECT_NEAR(kept_best_run(engine.store(), 1, 2)->seconds_left, 45.0f, 0.05f);
    EXPECT_NEAR(kept_best_run(engine.store(), 1, 3)->seconds_left, 60.0f, 0.05f);
    EXPECT_FALSE(kept_best_run(engine.store(), 1, 1));
    EXPECT_NEAR(best_run_of_level(engine.store(), 1)->seconds_left, 60.0f, 0.05f);
    // The path follows the record: 45 s is the length of bus 2's second run, not its first of 50
    // s.
    EXPECT_NEAR(kept_path(1, 2)->duration_s(), 45.0f, 0.05f);
    EXPECT_NEAR(kept_path(1, 3)->duration_s(), 30.0f, 0.05f);
}

}  // namespace
