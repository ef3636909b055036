#include "platform/raster/GoldenImage.hpp"
#include "platform/raster/PixelConvert.hpp"
#include "platform/raster/RasterFixtures.hpp"
#include "platform/raster/Rasterizer.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zorvane::platform::effects {
namespace {

constexpr int kSize = 64;
constexpr float kGoldenTime = 1.25f;

// A small photo: a colour gradient, a pale disc and a dark diagonal band, so that both a
// recolouring and a moved sample show.
PremulImage Photo(int width = kSize, int height = kSize)
{
    RgbaImage photo{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = (x + 0.5f) / width, fy = (y + 0.5f) / height;
            const bool disc = std::hypot(fx - 0.6f, fy - 0.4f) < 0.22f, band = std::fabs(fx + fy - 1.2f) < 0.06f;
            const float r = disc ? 1.0f : band ? 0.1f : fx, g = disc ? 0.9f : band ? 0.1f : fy;
            const float b = disc ? 0.6f : band ? 0.15f : 0.8f - 0.6f * fx;
            uint8_t* p = &photo.pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(r * 255.0f + 0.5f), p[1] = static_cast<uint8_t>(g * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(b * 255.0f + 0.5f), p[3] = 255;
        }
    return Premultiply(photo);
}

RgbaImage Draw(const PremulImage& photo, const std::optional<PixelKernel>& kernel, const Affine& transform = {})
{
    FrameBuffer frame(photo.width, photo.height);
    frame.Clear({0.0f, 0.0f, 0.0f, 1.0f});
    DrawCommand command = testing::DrawOf(photo, transform);
    command.kernel = kernel;
    DrawSerial(frame, {&command, 1});
    return frame.ToImage();
}

int Channel(const RgbaImage& image, int x, int y, int c)
{
    return image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + c];
}

// Each kind with the values the effect panel gives it; `animated`: it changes with time.
struct KindCase {
    const char* name;
    PixelKernel (*make)(float time);
    bool animated;
};

const KindCase kKinds[] = {
    {"Grayscale", [](float t) { return GrayscaleKernel({1.0f}, t); }, false},
    {"FourColourGradient",
     [](float t) {
         return FourColourGradientKernel({{1.0f, 0.30f, 0.60f, 0.5f},
                                          {1.0f, 0.78f, 0.20f, 0.5f},
                                          {0.20f, 0.45f, 1.0f, 0.5f},
                                          {0.30f, 1.0f, 0.65f, 0.5f}},
                                         0.1f, t);
     },
     true},
    {"Compression", [](float t) { return CompressionKernel({10.0f}, t); }, false},
    {"Distortion",
     [](float t) {
         return DistortionKernel({3.0f, 3.0f, 1.0f, 1.0f}, t);
     },
     true},
    {"Frozen",
     [](float t) {
         return FrozenKernel({0.85f, 0.5f}, t);
     },
     false},
    {"Gold", [](float t) { return GoldKernel({}, t); }, true},
    {"Grass", [](float t) { return GrassKernel({2.0f}, t); }, true},
    {"Heat",
     [](float t) {
         return HeatKernel({1.0f, 1.2f}, t);
     },
     true},
    {"Lightning",
     [](float t) {
         return LightningKernel({35.0f, 0.5f}, t);
     },
     true},
    {"Liquid",
     [](float t) {
         return LiquidKernel({0.25f, 0.25f, 0.7f}, t);
     },
     true},
    {"AnimatedNoise", [](float t) { return AnimatedNoiseKernel({0.35f}, t); }, true},
    {"ScrollZoom",
     [](float t) {
         return ScrollZoomKernel({2.0f, 0.0f, 0.0f, 1.0f, 1.0f, 10.0f, 10.0f}, t);
     },
     true},
    {"PlasmaRainbow",
     [](float t) {
         return PlasmaRainbowKernel({0.8f, 1.7f}, t);
     },
     true},
    {"ShinyReflection", [](float t) { return ShinyReflectionKernel({0.25f}, t); }, true},
};

class EffectKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(EffectKind, MatchesItsGoldenAtAFixedTime)
{
    std::string name = GetParam().name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(testing::MatchesGolden(Draw(Photo(), GetParam().make(kGoldenTime)), "effects/" + name));
}

TEST_P(EffectKind, ChangesWithTimeOnlyIfAnimated)
{
    const RgbaImage early = Draw(Photo(), GetParam().make(1.0f)), late = Draw(Photo(), GetParam().make(2.2f));
    int moved = 0;
    for (size_t i = 0; i < early.pixels.size(); ++i) moved += std::abs(early.pixels[i] - late.pixels[i]) > 8;
    if (GetParam().animated) EXPECT_GT(moved, kSize * kSize / 20);
    else EXPECT_EQ(moved, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EffectKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Turned a quarter on screen, the sprite must show the same effect turned with it: kinds
// depend on the texture coordinate, not on the row they are drawn in (film grain alone
// follows the screen's pixels, so it is left out). Upright rows sample along one source line,
// turned ones bilinearly, which can round a sample one level apart; a kind that quantises
// (compression) turns that into a whole step now and then, so a few pixels may differ more.
class SpriteBoundKind : public EffectKind {};

TEST_P(SpriteBoundKind, TurnsWithTheSprite)
{
    const PixelKernel kernel = GetParam().make(kGoldenTime);
    const RgbaImage upright = Draw(Photo(), kernel);
    const RgbaImage turned = Draw(Photo(), kernel, Affine::Translation(kSize, 0.0f) * Affine{0, 1, -1, 0, 0, 0});
    int apart = 0;
    for (int y = 2; y < kSize - 2; ++y)
        for (int x = 2; x < kSize - 2; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(Channel(turned, x, y, c) - Channel(upright, y, kSize - 1 - x, c)));
            apart += worst > 6;
        }
    EXPECT_LE(apart, (kSize - 4) * (kSize - 4) / 200) << "pixels more than 6 levels apart";
}

std::vector<KindCase> SpriteBoundKinds()
{
    std::vector<KindCase> kinds;
    for (const KindCase& k : kKinds)
        if (std::string(k.name) != "AnimatedNoise") kinds.push_back(k);
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpriteBoundKind, ::testing::ValuesIn(SpriteBoundKinds()),
                         [](const auto& info) { return std::string(info.param.name); });
TEST(EffectKernels, GrayscaleAmountBlendsFromColourToGray)
{
    const PremulImage photo = Photo();
    const RgbaImage plain = Draw(photo, std::nullopt);
    const RgbaImage none = Draw(photo, GrayscaleKernel({0.0f}, 0.0f));
    const RgbaImage half = Draw(photo, GrayscaleKernel({0.5f}, 0.0f));
    const RgbaImage full = Draw(photo, GrayscaleKernel({1.0f}, 0.0f));
    for (int y = 0; y < kSize; y += 7)
        for (int x = 0; x < kSize; x += 5) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
            EXPECT_NEAR(Channel(none, x, y, 0), Channel(plain, x, y, 0), 1);
            EXPECT_NEAR(Channel(none, x, y, 2), Channel(plain, x, y, 2), 1);
            EXPECT_NEAR(Channel(full, x, y, 0), Channel(full, x, y, 1), 1);
            EXPECT_NEAR(Channel(full, x, y, 1), Channel(full, x, y, 2), 1);
            EXPECT_NEAR(Channel(half, x, y, 0), (Channel(plain, x, y, 0) + Channel(full, x, y, 0)) / 2.0, 1.5);
        }
}

// Kernels run eight pixels at a time; the last one to seven pixels of a row must be reached
// too, by the colour (gray scale) and by the coordinates (a scroll of one sprite mirrors).
TEST(EffectKernels, ReachEveryPixelOfRowsOfAnyWidth)
{
    for (int width = 1; width <= 17; ++width) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        const PremulImage photo = Photo(width, 3);
        const RgbaImage plain = Draw(photo, std::nullopt);
        const RgbaImage gray = Draw(photo, GrayscaleKernel({1.0f}, 0.0f));
        const RgbaImage mirrored = Draw(photo, ScrollZoomKernel({1.0f, 1.0f, 0.0f}, 0.0f));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                EXPECT_NEAR(Channel(gray, x, y, 0), Channel(gray, x, y, 2), 1) << "x " << x;
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(Channel(mirrored, x, y, c), Channel(plain, width - 1 - x, y, c), 2) << "x " << x;
            }
    }
}

} // namespace
} // namespace zorvane::platform::effects
