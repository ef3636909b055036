/*
 * Checks how the rasterizer runs a pixel kernel: the warp edits a span's coordinates before
 * sampling, the shade edits the sampled colours, and the draw's tint and alpha come last. Small
 * kernels with results that can be worked out by hand are drawn over a texture of four coloured
 * quadrants, and single pixels are compared. The last test instead draws each case twice, with and
 * without the opaque mark, and wants identical frames.
 */
#include "platform/raster/KernelGroups.hpp"
#include "platform/raster/RasterFixtures.hpp"
#include "platform/raster/Rasterizer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>

namespace zorvane::platform {
namespace {

using testing::At;
using testing::DrawOf;
using testing::Pixel;
using testing::Quadrants;

// Invert is a free function with no state of its own, so it counts here. The counters are atomic
// so that they stay right if spans are shaded on several threads, and a test that reads them must
// zero them first, as other tests run Invert too.
std::atomic<int> g_shadeCalls{0};
std::atomic<int> g_shadedPixels{0};

// Subtracts each colour from values[0], which callers must set to 1 for a true inversion: left at
// 0, it would turn colours negative. Alpha is not touched.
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

// Sends the right half of the sprite past u = 1, which is what makes clamping and repeating
// differ.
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
    // The sprite covers all 8 rows, so one call per row gives 8. The pixel count below is just a
    // lower bound, which lets a span be longer than the 16 pixels seen.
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
    // Pixel 0 has its centre at u = 0.5 / 16 = 0.03125, which the warp turns into 0.96875, inside
    // the last texel.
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
    // Pixel 9 has u = 9.5 / 16 = 0.59375, doubled to 1.1875: clamped it reads the green right
    // edge, repeated it reads 0.1875 in the red half. Pixel 13 doubles to 1.6875, which is green
    // either way, as 0.6875 lies in the right half.
    EXPECT_EQ(At(clamped, 9, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(clamped, 13, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(repeated, 9, 0), (Pixel{255, 0, 0, 255})); // the second copy starts red
    EXPECT_EQ(At(repeated, 13, 0), (Pixel{0, 255, 0, 255}));
}

// Not a number, infinity, and finite values far outside the range of an int.
constexpr float kNonsense[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f,
                               1e30f};

void NonsenseCoordinates(KernelSpan& s, const KernelParams&)
{
    for (int i = 0; i < s.count; ++i) s.u[i] = s.v[i] = kNonsense[i % 4];
}

void NonsenseColours(KernelSpan& s, const KernelParams&)
{
    // The second four swap neighbours, so each value is tried in two different lanes of the group.
    const lanes::KernelFloats values{kNonsense[0], kNonsense[1], kNonsense[2], kNonsense[3],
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
        // Colour above alpha would break the premultiplied form, so that is the rule checked on
        // every pixel.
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
    // Green shows the order. Shaded first, it is 1 × 0.5 tint × 0.5 alpha, or 63.75 of 255; tinted
    // first, red's zero green would stay zero, invert to 1 and end near 128. The tolerance of 1
    // allows for rounding.
    command.tint = {1.0f, 0.5f, 1.0f, 0.5f};
    DrawSerial(frame, {&command, 1});
    const Pixel p = At(frame, 0, 0); // red -> cyan (0, 1, 1), tinted (0, 0.5, 1), half over black
    EXPECT_NEAR(p[0], 0, 1);
    EXPECT_NEAR(p[1], 64, 1);
    EXPECT_NEAR(p[2], 128, 1);
}

// An opaque untinted source is sampled and shaded in the frame's row, its edge pixels blended
// over what was there: pixel for pixel what the same draw gives through a scratch row when
// its source is not marked opaque, over a destination that changes along every row, in a
// frame whose width is no multiple of eight.
TEST(PixelKernel, OpaqueSourcesDrawInTheFrameAsThroughAScratchRow)
{
    static const PremulImage texture = Quadrants(24, 20);
    const struct {
        const char* name;
        Affine transform;
    } placements[] = {
        {"shifted", Affine::Translation(3.4f, 2.7f)},
        {"past the right edge", Affine::Translation(20.5f, 1) * Affine::Scaling(1.3f, 1.1f)},
        {"shrunk", Affine::Translation(0.3f, 0.6f) * Affine::Scaling(0.7f, 0.9f)},
        {"turned", Affine::Translation(18, 14) * Affine::Rotation(0.6f) * Affine::Translation(-12, -10)},
    };
    const struct {
        const char* name;
        PixelKernel::SpanFn warp, shade;
        bool repeat;
    } kernels[] = {{"shade", nullptr, &Invert, false},
                   {"warp", &MirrorU, nullptr, false},
                   {"repeated warp and shade", &Twice, &Invert, true}};
    for (const auto& placement : placements)
        for (const auto& k : kernels)
            for (const BlendMode blend : {BlendMode::SourceOver, BlendMode::Replace}) {
                SCOPED_TRACE(std::string(placement.name) + ", " + k.name +
                             (blend == BlendMode::Replace ? ", replacing" : ", over"));
                DrawCommand command = DrawOf(texture, placement.transform);
                // The parameters start empty, so values[0] is set afterwards for Invert; MirrorU
                // and Twice ignore it.
                command.kernel = PixelKernel{k.warp, k.shade, k.repeat, {}};
                command.kernel->params.values[0] = 1.0f;
                command.blend = blend;
                const auto draw = [&](bool opaque) {
                    // A width of 37 is four groups of eight and five pixels over, so full rows
                    // also exercise a partial group.
                    FrameBuffer frame(37, 30);
                    for (int y = 0; y < 30; ++y)
                        for (int x = 0; x < 37; ++x)
                            pixel::Store(frame.Row(y) + x * 4, 0xFF000000u | (x * 6) << 16 | (y * 8) << 8 | 90);
                    // The lambda changes the shared command, and this flag is all that differs
                    // between the two draws. Each call builds its own background, so neither
                    // result leaks into the other.
                    command.source.opaque = opaque;
                    DrawSerial(frame, {&command, 1});
                    return frame;
                };
                const FrameBuffer inFrame = draw(true), throughScratch = draw(false);
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 37; ++x)
                        ASSERT_EQ(At(inFrame, x, y), At(throughScratch, x, y)) << x << ", " << y;
            }
}

} // namespace
} // namespace zorvane::platform
