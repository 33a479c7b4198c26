// The star rule on level 1's thresholds (60, 30, 1 s left): a better result replaces a worse one,
// a worse one never lowers it, and under a second left stores nothing at all.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_keys.h"
#include "flow/star_class.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kNone = -1;  // no star entry

struct StarCase {
    int stored_before;
    float score_s;
    int stored_after;
    const char* logged;  // the result line, or nullptr when nothing is stored
};

TEST(StarClass, SetStarsFollowsTheStarRule) {
    const StarCase cases[] = {
        {kNone, 75.0f, 3, "3 Stars"},  {kNone, 60.0f, 3, "3 Stars"},  {kNone, 59.9f, 2, "2 Stars"},
        {kNone, 30.0f, 2, "2 Stars"},  {kNone, 1.0f, 1, "1 Stars"},   {kNone, 0.5f, kNone, nullptr},
        {3, 45.0f, 3, nullptr},        {3, 10.0f, 3, nullptr},        {1, 30.0f, 2, "2 Stars"},
        {2, 45.0f, 2, "2 Stars"},      {2, 10.0f, 2, nullptr},        {1, 10.0f, 1, "1 Stars"},
        {2, 75.0f, 3, "3 Stars"},      {kNone, NAN, kNone, nullptr},  {1, -4.0f, 1, nullptr},
    };
    for (const StarCase& c : cases) {
        Engine engine;
        LogCapture log;
        if (c.stored_before != kNone) engine.store().set_int(keys::level_stars(1), c.stored_before);
        StarClass::SetStars(engine, 1, c.score_s, 60.0f, 30.0f, 1.0f);
        const std::string label = "stored " + std::to_string(c.stored_before) + ", score " + format_float(c.score_s);
        EXPECT_EQ(engine.store().has_int(keys::level_stars(1)), c.stored_after != kNone) << label;
        EXPECT_EQ(engine.store().get_int(keys::level_stars(1), kNone), c.stored_after) << label;
        EXPECT_EQ(log.has_debug("Stars"), c.logged != nullptr) << label;
        if (c.logged) {
            EXPECT_TRUE(log.has_debug(c.logged)) << label;
        }
    }
}

TEST(StarClass, LogsTheRatingInputsAndUsesTheLevelNumberKey) {
    Engine engine;
    LogCapture log;
    StarClass::SetStars(engine, 7, 12.5f, 120.0f, 90.0f, 1.0f);
    ASSERT_FALSE(log.debug.empty());
    EXPECT_EQ(log.debug.front(), "level : 7 Time : 12.5 f : 120 s : 90 t : 1");
    EXPECT_EQ(engine.store().get_int("level7stars", 0), 1);
}

}  // namespace
