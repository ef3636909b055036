#include "platform/raster/KernelGroups.hpp"
#include "platform/raster/RasterFixtures.hpp"
#include "platform/raster/Rasterizer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

namespace zorvane::platform {
namespace {

using testing::At;
using testing::DrawOf;
using testing::Pixel;
using testing::Quadrants;

std::atomic<int> g_shadeCalls{0};
std::atomic<int> g_shadedPixels{0};

void Invert(KernelSpan& s, const KernelParams& params)
{
    ++g_shadeCalls;
    g_shadedPixels += s.count;
    const float top = params.values[0];
    ShadeGroups(s, [top](Group& g) {
        g.r = top - g.r;
        g.g = top - g.g;
        g.b = top - g.b;
    });
}

void MirrorU(KernelSpan& s, const KernelParams&)
{
    for (int i = 0; i < s.count; ++i) s.u[i] = 1.0f - s.u[i];
}

void Twice(KernelSpan& s, const KernelParams&)
{
    for (int i = 0; i < s.count; ++i) s.u[i] *= 2.0f;
}

// Renders a 16x8 quadrant texture at identity into a 16x8 frame with the kernel.
FrameBuffer DrawWith(const PixelKernel& kernel, Rasterizer& rasterizer)
{
    static const PremulImage texture = Quadrants(16, 8);
    FrameBuffer frame(16, 8);
    frame.Clear({0, 0, 0, 1});
    DrawCommand command = DrawOf(texture, Affine{});
    command.kernel = kernel;
    rasterizer.Draw(frame, {&command, 1});
    return frame;
}

TEST(PixelKernel, ShadesEachRowSpanInOneCall)
{
    g_shadeCalls = 0;
    g_shadedPixels = 0;
    PixelKernel kernel;
    kernel.shade = &Invert;
    kernel.params.values[0] = 1.0f;
    Rasterizer rasterizer;
    const FrameBuffer frame = DrawWith(kernel, rasterizer);
    EXPECT_EQ(g_shadeCalls.load(), 8);
    EXPECT_GE(g_shadedPixels.load(), 16 * 8);
    EXPECT_EQ(At(frame, 0, 0), (Pixel{0, 255, 255, 255})); // red inverted
    EXPECT_EQ(At(frame, 15, 7), (Pixel{0, 0, 0, 255}));    // white inverted
}

TEST(PixelKernel, WarpMovesTheCoordinatesBeforeSampling)
{
    PixelKernel kernel;
    kernel.warp = &MirrorU;
    Rasterizer rasterizer;
    const FrameBuffer frame = DrawWith(kernel, rasterizer);
    EXPECT_EQ(At(frame, 0, 0), (Pixel{0, 255, 0, 255})); // the green top right, mirrored
    EXPECT_EQ(At(frame, 15, 0), (Pixel{255, 0, 0, 255}));
}

TEST(PixelKernel, RepeatWrapsCoordinatesThatLeaveTheSprite)
{
    PixelKernel kernel;
    kernel.warp = &Twice;
    Rasterizer rasterizer;
    kernel.repeat = false;
    const FrameBuffer clamped = DrawWith(kernel, rasterizer);
    kernel.repeat = true;
    const FrameBuffer repeated = DrawWith(kernel, rasterizer);
    EXPECT_EQ(At(clamped, 9, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(clamped, 13, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(repeated, 9, 0), (Pixel{255, 0, 0, 255})); // the second copy starts red
    EXPECT_EQ(At(repeated, 13, 0), (Pixel{0, 255, 0, 255}));
}

constexpr float kNonsense[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f,
                               1e30f};

void NonsenseCoordinates(KernelSpan& s, const KernelParams&)
{
    for (int i = 0; i < s.count; ++i) s.u[i] = s.v[i] = kNonsense[i % 4];
}

void NonsenseColours(KernelSpan& s, const KernelParams&)
{
    const lanes::Floats values{kNonsense[0], kNonsense[1], kNonsense[2], kNonsense[3],
                               kNonsense[1], kNonsense[0], kNonsense[3], kNonsense[2]};
    ShadeGroups(s, [values](Group& g) { g.r = g.g = g.b = g.a = values; });
}

// Whatever a kernel writes, sampling stays inside the texture and every pixel stays a pixel.
TEST(PixelKernel, SurvivesKernelsThatReturnNonsense)
{
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat);
        PixelKernel kernel;
        kernel.warp = &NonsenseCoordinates;
        kernel.shade = &NonsenseColours;
        kernel.repeat = repeat;
        Rasterizer rasterizer;
        const FrameBuffer frame = DrawWith(kernel, rasterizer);
        for (size_t i = 0; i < frame.Pixels().size(); i += 4)
            for (int c = 0; c < 3; ++c) ASSERT_LE(frame.Pixels()[i + c], frame.Pixels()[i + 3]); // premultiplied
    }
}

TEST(PixelKernel, LeavesTheDrawsTintAndAlphaToApplyAfterwards)
{
    PixelKernel kernel;
    kernel.shade = &Invert;
    kernel.params.values[0] = 1.0f;
    static const PremulImage texture = Quadrants(16, 8);
    FrameBuffer frame(16, 8);
    frame.Clear({0, 0, 0, 1});
    DrawCommand command = DrawOf(texture, Affine{});
    command.kernel = kernel;
    command.tint = {1.0f, 0.5f, 1.0f, 0.5f};
    DrawSerial(frame, {&command, 1});
    const Pixel p = At(frame, 0, 0); // red -> cyan (0, 1, 1), tinted (0, 0.5, 1), half over black
    EXPECT_NEAR(p[0], 0, 1);
    EXPECT_NEAR(p[1], 64, 1);
    EXPECT_NEAR(p[2], 128, 1);
}

} // namespace
} // namespace zorvane::platform
