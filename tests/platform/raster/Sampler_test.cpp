#include "platform/raster/Sampler.hpp"

#include "platform/raster/PixelOps.hpp"
#include "platform/raster/PremulImage.hpp"
#include "platform/raster/RowDrawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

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

namespace zorvane::platform {
namespace {

// Runs sampled eight at a time in lanes give, pixel for pixel, what the sampler gives one at a
// time: bilinear samples clamped at every edge, and samples along a blended line as
// pixel::LerpWide mixes its texels; runs of any length, forwards and backwards, a texel a
// pixel or not, inside, across and wholly past the texture. (Named for the rasterizer: the baseline kernel run picks it
// up.)
TEST(RasterizerSampleSpan, GivesEachPixelTheSampleTheSamplerGivesIt)
{
    std::mt19937 random(17);
    PremulImage texture{23, 11, std::vector<uint8_t>(23 * 11 * 4)};
    for (size_t i = 0; i < texture.pixels.size(); i += 4) {
        const auto a = static_cast<uint8_t>(random() % 256);
        for (int c = 0; c < 3; ++c) texture.pixels[i + c] = static_cast<uint8_t>(random() % (a + 1));
        texture.pixels[i + 3] = a;
    }
    DrawCommand command;
    command.source = {texture.pixels.data(), texture.width, texture.height};
    command.sourceWidth = texture.width;
    command.sourceHeight = texture.height;
    const std::optional<PreparedDraw> d = Prepare(command, {0, 0, 64, 64});
    ASSERT_TRUE(d);
    const Sampler sampler(*d);
    SpanScratch scratch;
    std::uniform_int_distribution<int32_t> at(-6 << 16, 28 << 16), step(-3 << 16, 3 << 16);
    for (int run = 0; run < 300; ++run) {
        const int count = 1 + static_cast<int>(random() % 40);
        const int32_t fu = at(random), fv = at(random) / 2, dv = run % 2 ? step(random) / 4 : 0;
        const int32_t du = run % 3 == 0 ? 1 << 16 : step(random); // a texel a pixel: art at its own size
        const uint16_t* line = nullptr;
        if (dv == 0 && run % 4 == 0)
            line =
                BlendedLine(*d, std::min(fu, fu + du * (count - 1)), std::max(fu, fu + du * (count - 1)), fv, scratch);
        std::vector<uint32_t> lanes(static_cast<size_t>(count));
        SampleSpan(*d, line, fu, fv, du, dv, count, reinterpret_cast<uint8_t*>(lanes.data()));
        for (int i = 0; i < count; ++i) {
            const int32_t u = fu + du * i, v = fv + dv * i;
            uint32_t expected = sampler.At(u, v);
            if (line) {
                const int ix = std::clamp(u, 0, sampler.maxU) >> 16;
                expected = pixel::LerpWide(line + ix * 4, line + std::min(ix + 1, sampler.lastX) * 4,
                                           static_cast<uint32_t>(std::clamp(u, 0, sampler.maxU) >> 8) & 0xFF);
            }
            ASSERT_EQ(lanes[static_cast<size_t>(i)], expected)
                << "run " << run << " pixel " << i << (line ? " along the line" : " bilinear");
        }
    }
}

} // namespace
} // namespace zorvane::platform
