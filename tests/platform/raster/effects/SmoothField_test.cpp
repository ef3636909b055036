#include "platform/raster/effects/SmoothField.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zorvane::platform::effects {
namespace {

// A row of `count` pixels across a sprite, u from 0 to 1 at pixel centres.
struct Row {
    explicit Row(int count) : u(count + kLanes), v(count + kLanes, 0.3f)
    {
        for (int i = 0; i < count; ++i) u[i] = (i + 0.5f) / count;
        span.count = count;
        span.u = u.data(), span.v = v.data();
    }
    std::vector<float> u, v;
    KernelSpan span;
};

// The field's value at each pixel, as the interpolating loop hands it to the body (a warp's,
// which keeps it in float: written into v, which the field does not read).
std::vector<float> Interpolated(Row& row, float turnsPerSprite)
{
    WarpGroupsSmooth<1>(
        row.span, {turnsPerSprite, 0.0f},
        [turnsPerSprite](Floats u, Floats) -> FieldValues<1> { return {SinTurns(u * turnsPerSprite)}; },
        [](Group& g, const FieldValues<1>& field) { g.v = field[0]; });
    return {row.v.begin(), row.v.begin() + row.span.count};
}

// Wide rows take the interpolated path (a sample every fourth or eighth pixel), narrow ones
// the exact one. Either way every pixel, the last partial group too, gets the field within
// what a straight line between samples can miss (at most eight pixels apart) plus the sine's
// own error, so a wrong sample or fraction shows: a pixel off by one misses by more.
TEST(SmoothField, FollowsTheFieldAcrossEveryPixel)
{
    struct Case {
        int count;
        float turns;
    };
    const Case cases[] = {{723, 2.0f}, {720, 6.0f}, {100, 0.5f}, {13, 5.0f}, {5, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " pixels, " << c.turns << " turns");
        Row row(c.count);
        const std::vector<float> got = Interpolated(row, c.turns);
        const float chord = 1.0f - std::cos(3.14159265f * c.turns * 8.0f / c.count);
        const float perPixel = 6.2831853f * c.turns / c.count;
        ASSERT_LT(chord + 0.002f, perPixel) << "the case could not tell a pixel's shift";
        for (int i = 0; i < c.count; ++i) {
            const float exact = std::sin(6.2831853f * c.turns * row.u[i]);
            ASSERT_NEAR(got[i], exact, chord + 0.002f) << "pixel " << i;
        }
    }
}

} // namespace
} // namespace zorvane::platform::effects
