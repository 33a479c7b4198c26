// The minutes:seconds clock text.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/gameplay_script.h"

namespace {

struct ClockCase {
    float time_s;
    const char* text;
};

TEST(ToMinuteSeconds, TruncatesThenSplitsIntoMinutesAndSeconds) {
    const ClockCase cases[] = {
        {90.0f, "1 : 30"},    {65.9f, "1 : 05"},   {9.5f, "0 : 09"},   {0.4f, "0 : 00"},
        {600.0f, "10 : 00"},  {59.99f, "0 : 59"},  {10.0f, "0 : 10"},  {89.983f, "1 : 29"},
        {6000.0f, "100 : 00"},
        // The last running frame can leave the clock just below zero: truncation reads 0.
        {-0.01f, "0 : 00"},
        // Further below zero the remainder keeps the sign of the time.
        {-5.5f, "0 : 0-5"},   {-70.0f, "-1 : 0-10"},
    };
    for (const ClockCase& c : cases) EXPECT_EQ(GameplayScript::ToMinuteSeconds(c.time_s), c.text) << c.time_s;
}

TEST(ToMinuteSeconds, ValuesNoIntegerHoldsDoNotBreakIt) {
    EXPECT_EQ(GameplayScript::ToMinuteSeconds(NAN), "0 : 00");
    EXPECT_EQ(GameplayScript::ToMinuteSeconds(1e20f), "35791394 : 07");  // saturates at 2^31 - 1 s
}

}  // namespace
