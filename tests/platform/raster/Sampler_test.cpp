#include "platform/raster/Sampler.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zorvane::platform {
namespace {

struct KeepCase {
    const char* name;
    int64_t f0, df;
    int first, last; // expected steps of [0, 10) within [0, 100]
};

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeepWithinCases : public ::testing::TestWithParam<KeepCase> {};

// The callers sample [0, first) and [last, count) with edge checks and [first, last) without,
// so both ends must stay inside [0, count) whatever the coordinates.
TEST_P(KeepWithinCases, NarrowsToTheStepsInsideTheLimits)
{
    const KeepCase& c = GetParam();
    int first = 0, last = 10;
    KeepWithin(c.f0, c.df, 0, 100, first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepWithinCases,
    ::testing::Values(KeepCase{"AllInside", 0, 10, 0, 10}, KeepCase{"EntersPartWay", -25, 10, 3, 10},
                      KeepCase{"LeavesPartWay", 40, 10, 0, 7}, KeepCase{"BackwardsLeavesPartWay", 30, -10, 0, 4},
                      KeepCase{"AllBeforeTheLimits", -1000, 10, 10, 10}, KeepCase{"AllPastTheLimits", 1000, 10, 0, 0},
                      KeepCase{"BackwardsAllPastTheLimits", 1000, -10, 10, 10}, KeepCase{"StillOutside", 500, 0, 0, 0},
                      KeepCase{"StillInside", 50, 0, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvane::platform
