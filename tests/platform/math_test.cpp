// Float-to-int truncation for displayed numbers (the level clock, the speed readout).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math.h"

namespace {

// Checks that a float becomes a whole number by dropping its fraction, with defined results for
// values an int32_t cannot hold.
TEST(TruncateForDisplay, CutsTowardZeroSaturatesAndReadsNanAsZero) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // 2147483520 is the largest float that fits; the next one, 2147483648, is one past the maximum
    // and has to saturate.
    const struct {
        float value;
        int32_t expected;
    } cases[] = {
        {0.0f, 0},          {-0.99f, 0},        {89.983f, 89},          {-5.5f, -5},
        {2147483520.0f, 2147483520},            {2147483648.0f, kMax},  {1e20f, kMax},
        {INFINITY, kMax},   {-1e20f, kMin},     {-INFINITY, kMin},      {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(truncate_for_display(c.value), c.expected) << c.value;
}

}  // namespace
