/*
 * Checks that ToFrameRate turns a floating-point rate into a whole numerator and denominator, and
 * gives nothing for zero, negative, NaN or infinite input.
 */
#include "platform/video/FrameRate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zorvane::platform {
namespace {

TEST(ToFrameRate, RefusesRatesThatAreNotPositiveNumbers)
{
    for (const double fps : {0.0, -30.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(fps);
        EXPECT_FALSE(ToFrameRate(fps));
    }
}

TEST(ToFrameRate, FindsTheExactFraction)
{
    struct Case {
        double fps;
        int num;
        int den;
    };
    // 30000.0 / 1001.0 is rounded to a double, so the fraction must be recovered from a nearby
    // value.
    for (const Case& c :
         {Case{30.0, 30, 1}, Case{60.0, 60, 1}, Case{30000.0 / 1001.0, 30000, 1001}, Case{12.5, 25, 2}}) {
        SCOPED_TRACE(c.fps);
        const std::optional<FrameRate> rate = ToFrameRate(c.fps);
        ASSERT_TRUE(rate);
        EXPECT_EQ(rate->num, c.num);
        EXPECT_EQ(rate->den, c.den);
    }
}

} // namespace
} // namespace zorvane::platform
