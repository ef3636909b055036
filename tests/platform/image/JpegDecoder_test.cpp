#include "platform/image/JpegDecoder.hpp"

#include "platform/image/ImageTestSupport.hpp"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

using namespace zorvane::testing;

struct ScaleCase {
    std::string name;
    int width, height, maxSide;
    int eighths;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegScale : public ::testing::TestWithParam<ScaleCase> {};

// The smallest eighth whose longer side, rounded up as libjpeg-turbo does, still reaches the cap.
TEST_P(JpegScale, IsTheSmallestEighthThatCoversTheCap)
{
    EXPECT_EQ(JpegScaleEighths(GetParam().width, GetParam().height, GetParam().maxSide), GetParam().eighths);
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegScale,
                         ::testing::Values(ScaleCase{"TwelveMegapixels", 4000, 3000, 1080, 3},
                                           ScaleCase{"PhonePortrait", 3024, 4032, 1080, 3},
                                           ScaleCase{"ExactlyHalf", 2160, 64, 1080, 4},
                                           ScaleCase{"OneEighthRoundedUpReachesTheCap", 8633, 16, 1080, 1},
                                           ScaleCase{"OneEighthFallsShortByOne", 8632, 16, 1080, 2},
                                           ScaleCase{"SmallerThanTheCap", 1000, 700, 1080, 8},
                                           ScaleCase{"NoCap", 1200, 40, 0, 8}),
                         [](const auto& info) { return info.param.name; });

struct FitCase {
    std::string name;
    int width, height;
    int fittedWidth, fittedHeight;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegDecodeAtTheCap : public ::testing::TestWithParam<FitCase> {};

// The scaled decode must never fall short of the cap (nothing enlarges it afterwards), here
// also where libjpeg's rounding decides, and the streamed shrink keeps the picture: the red
// ramp along the long side (green runs along a side too short to judge here).
TEST_P(JpegDecodeAtTheCap, ReachesTheCapExactly)
{
    const FitCase& c = GetParam();
    const DecodeResult result = DecodeJpeg(EncodeJpeg(GradientImage(c.width, c.height), {.quality = 90}), 1080);
    ASSERT_TRUE(result.image) << result.error;
    ASSERT_EQ(result.image->width, c.fittedWidth);
    ASSERT_EQ(result.image->height, c.fittedHeight);
    const RgbaImage expected = GradientImage(c.fittedWidth, c.fittedHeight);
    double redError = 0.0;
    for (size_t i = 0; i < expected.pixels.size(); i += 4) {
        redError += std::abs(int{result.image->pixels[i]} - int{expected.pixels[i]});
        ASSERT_NEAR(result.image->pixels[i], expected.pixels[i], 12) << "pixel " << i / 4;
        ASSERT_NEAR(result.image->pixels[i + 2], expected.pixels[i + 2], 6) << "pixel " << i / 4;
    }
    EXPECT_LE(redError / (expected.pixels.size() / 4), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegDecodeAtTheCap,
                         ::testing::Values(FitCase{"OneEighthRoundedUp", 8633, 16, 1080, 2},
                                           FitCase{"TwoEighths", 8632, 16, 1080, 2},
                                           FitCase{"ExactlyHalfNeedsNoShrink", 2160, 64, 1080, 32},
                                           FitCase{"TwelveMegapixels", 4000, 3000, 1080, 810}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zorvane::platform
