/*
 * Exercises image shrinking: FitSize for the size arithmetic and FitWithin for the pixels.
 * Generated sources go through FitWithin, and the result is judged by its size and by statistics
 * such as mean colour and extremes, so the exact filtered bytes stay open. Byte-for-byte equality
 * is asked for only where the image already lies within the cap or the cap is 0. The checkerboard
 * and size tests are parameterised, so a new case is one more entry in a Values list.
 */
#include "platform/image/Resample.hpp"

#include "platform/image/ImageTestSupport.hpp"

#include "support/CaseName.hpp"
#include <gtest/gtest.h>

#include <string>

namespace zorvane::platform {
namespace {

using namespace zorvane::testing;

// Cells whose column and row indices add up to an even number turn black and the others stay
// white. With cell 2, row 0 starts with two black pixels, then two white ones.
RgbaImage Checkerboard(int width, int height, int cell)
{
    // Everything starts at 255, so zeroing three bytes per pixel below leaves alpha opaque.
    RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x / cell + y / cell) % 2 == 0)
                std::fill_n(&image.pixels[(static_cast<size_t>(y) * width + x) * 4], 3, uint8_t{0});
    return image;
}

// Photo-like content: a gradient under deterministic noise, so that detail and tone both matter.
RgbaImage NoisyGradient(int width, int height)
{
    RgbaImage image = GradientImage(width, height);
    uint32_t state = 12345;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        state = state * 1664525u + 1013904223u;
        // The top six bits give 0 to 63, so the noise runs from -32 to 31. Without the clamp, 250
        // + 31 = 281 would wrap to 25 in the cast.
        image.pixels[i] = static_cast<uint8_t>(std::clamp(int{image.pixels[i]} + int(state >> 26) - 32, 0, 255));
    }
    return image;
}

TEST(FitWithin, KeepsTheMeanColourOfAPhoto)
{
    const RgbaImage source = NoisyGradient(1000, 700);
    const RgbaImage shrunk = FitWithin(source, 330);
    ASSERT_EQ(shrunk.width, 330);
    ASSERT_EQ(shrunk.height, 231);
    const std::array<double, 4> before = MeanColour(source);
    const std::array<double, 4> after = MeanColour(shrunk);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(after[c], before[c], 0.5) << c;
}

// The name becomes part of the gtest test name, so it must be unique within the suite and hold
// only letters, digits and underscores.
struct CheckerCase {
    std::string name;
    int width, height, cell, maxSide;
};

void PrintTo(const CheckerCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitWithinCheckerboards : public ::testing::TestWithParam<CheckerCase> {};

// Point or bilinear sampling would keep stripes or moire; a proper filter leaves flat grey.
TEST_P(FitWithinCheckerboards, BecomeFlatMidGrey)
{
    const CheckerCase& c = GetParam();
    const RgbaImage shrunk = FitWithin(Checkerboard(c.width, c.height, c.cell), c.maxSide);
    ASSERT_EQ(std::max(shrunk.width, shrunk.height), c.maxSide);
    int lowest = 255, highest = 0;
    for (size_t i = 0; i < shrunk.pixels.size(); i += 4) {
        lowest = std::min<int>(lowest, shrunk.pixels[i]);
        highest = std::max<int>(highest, shrunk.pixels[i]);
    }
    // Half black and half white average 127.5, so the band is measured from the whole numbers on
    // either side: 119 to 136. Red alone is enough, as Checkerboard writes the same value to all
    // three colours.
    EXPECT_GE(lowest, 127 - 8);
    EXPECT_LE(highest, 128 + 8);
    EXPECT_NEAR(MeanColour(shrunk)[0], 127.5, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitWithinCheckerboards,
                         ::testing::Values(CheckerCase{"OnePixelCellsByFour", 1200, 800, 1, 300},
                                           CheckerCase{"OnePixelCellsByThreePointThree", 1001, 667, 1, 300},
                                           CheckerCase{"OnePixelCellsByTwo", 2160, 1620, 1, 1080},
                                           CheckerCase{"TwoPixelCellsByFive", 2000, 1500, 2, 400}),
                         [](const auto& info) { return info.param.name; });

// Straight alpha: transparent pixels' colour must neither tint nor brighten their opaque neighbours.
TEST(FitWithin, KeepsTransparentColourOutOfOpaqueEdges)
{
    constexpr uint8_t kOpaque[4] = {200, 120, 40, 255};
    RgbaImage source{90, 60, std::vector<uint8_t>(90 * 60 * 4, 0)}; // transparent black
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 45; ++x) std::copy_n(kOpaque, 4, &source.pixels[(static_cast<size_t>(y) * 90 + x) * 4]);
    // The shrink is by 3, and the edge at x = 45 falls exactly between output columns 14 and 15.
    // Partial alpha therefore appears only if the filter reaches beyond each output pixel's own
    // three source columns.
    const RgbaImage shrunk = FitWithin(source, 30);
    ASSERT_EQ(shrunk.width, 30);
    int partlyCovered = 0;
    for (size_t i = 0; i < shrunk.pixels.size(); i += 4) {
        // A fully transparent result has no visible colour to compare.
        if (shrunk.pixels[i + 3] == 0) continue;
        partlyCovered += shrunk.pixels[i + 3] < 250;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shrunk.pixels[i + c], kOpaque[c], 2)
                << "pixel " << i / 4 << " alpha " << int{shrunk.pixels[i + 3]};
    }
    EXPECT_GT(partlyCovered, 0); // the edge was really filtered across
}

TEST(FitWithin, LeavesImagesWithinTheCapUntouched)
{
    const RgbaImage pixel{1, 1, {10, 20, 30, 40}};
    EXPECT_EQ(FitWithin(pixel, 1080).pixels, pixel.pixels);
    const RgbaImage atCap = NoisyGradient(300, 200);
    EXPECT_EQ(FitWithin(atCap, 300).pixels, atCap.pixels);
    EXPECT_EQ(FitWithin(atCap, 0).pixels, atCap.pixels);
}

struct SizeCase {
    int width, height, maxSide;
    int expectedWidth, expectedHeight;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << " capped at " << c.maxSide;
}

class FitSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FitSizes, CapTheLongerSideAndKeepTheAspect)
{
    const SizeCase& c = GetParam();
    // The shorter side is scaled by cap / longer side: 3024 * 1080 / 4032 = 810, while 3 * 1080 /
    // 20000 = 0.162 has to be raised to 1.
    const Size2 size = FitSize(c.width, c.height, c.maxSide);
    EXPECT_EQ(size.width, c.expectedWidth);
    EXPECT_EQ(size.height, c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitSizes,
                         ::testing::Values(SizeCase{4032, 3024, 1080, 1080, 810}, SizeCase{3024, 4032, 1080, 810, 1080},
                                           SizeCase{4000, 2250, 1080, 1080, 608}, // 607.5 rounds up
                                           SizeCase{20000, 3, 1080, 1080, 1},     // never a zero side
                                           SizeCase{1080, 1080, 1080, 1080, 1080}, SizeCase{640, 480, 1080, 640, 480}),
                         testing::PrintedName());

} // namespace
} // namespace zorvane::platform
