/*
 * Checks the easing curves at their ends, outside their range and at two points in between. Each
 * curve runs both tests, with its expected values taken from the table at the bottom.
 */
#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

using namespace zorvane::engine;

struct EaseCase {
    const char* name;
    Ease ease;
    float quarter; // value at 0.25, which tells the curves apart
    // Needed beside `quarter`: InQuad and InOutCubic both give 0.0625 at 0.25, but 0.25 and 0.5
    // here.
    float half;
};

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, StartsAtZeroEndsAtOneAndClampsOutside)
{
    const Ease ease = GetParam().ease;
    // Compared exactly, so a finished tween lands on its end value with no rounding left over.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
}

TEST_P(Easing, FollowsItsCurveInBetween)
{
    EXPECT_NEAR(Evaluate(GetParam().ease, 0.25f), GetParam().quarter, 1e-6f);
    EXPECT_NEAR(Evaluate(GetParam().ease, 0.5f), GetParam().half, 1e-6f);
}

// Worked out by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutCubic is 4 * 0.25 *
// 0.25 * 0.25 = 0.0625.
INSTANTIATE_TEST_SUITE_P(Curves, Easing,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.25f, 0.5f},
                                           EaseCase{"InQuad", Ease::InQuad, 0.0625f, 0.25f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
                                           EaseCase{"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f},
                                           EaseCase{"InCubic", Ease::InCubic, 0.015625f, 0.125f},
                                           EaseCase{"OutCubic", Ease::OutCubic, 0.578125f, 0.875f},
                                           EaseCase{"InOutCubic", Ease::InOutCubic, 0.0625f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });
