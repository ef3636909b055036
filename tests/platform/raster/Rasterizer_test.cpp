/*
 * Draws small generated textures and solid rectangles into a FrameBuffer, then checks the
 * resulting pixels against values worked out by hand, a golden image, a floating-point filter or a
 * second rendering of the same command. A test usually clears a frame, builds a DrawCommand with
 * DrawOf or SolidRect, changes the fields under test and passes it to DrawSerial; two tests go
 * through a Rasterizer object instead. The later tests get their texels and commands from a seeded
 * generator and sweep combinations of transform, tint, blend mode and kernel, so SCOPED_TRACE
 * names the combination that failed. The order of steps matters: the frame must be filled, and any
 * copy of it taken, before the draw it is compared with.
 */
#include "platform/raster/GoldenImage.hpp"
#include "platform/raster/KernelGroups.hpp"
#include "platform/raster/PixelOps.hpp"
#include "platform/raster/PreparedDraw.hpp"
#include "platform/raster/RasterFixtures.hpp"
#include "platform/raster/Rasterizer.hpp"

#include "support/CaseName.hpp"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace zorvane::platform {
namespace {

using testing::At;
using testing::DrawOf;
using testing::Pixel;
using testing::Quadrants;

// Opaque, so a pixel that no draw has touched reads back as {0, 0, 0, 255}.
constexpr ColorF kBlack{0, 0, 0, 1};

TEST(Rasterizer, LeavesTheFrameAloneForDrawsThatCannotShow)
{
    const PremulImage texture = Quadrants(8, 8);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const auto with = [&](auto change) {
        // Unchanged, this command would cover pixels 4 to 11 of the 16 x 16 frame in both
        // directions. Each case therefore has to fail to show because of its own single change,
        // not because the sprite was out of view.
        DrawCommand command = DrawOf(texture, Affine::Translation(4, 4));
        change(command);
        return command;
    };
    const DrawCommand cases[] = {
        with([&](DrawCommand& c) { c.transform.tx = nan; }),
        with([&](DrawCommand& c) { c.transform.a = inf; }),
        with([&](DrawCommand& c) { c.transform = Affine::Scaling(0, 3); }),
        with([&](DrawCommand& c) { c.fill = nan; }),
        with([&](DrawCommand& c) { c.tint.a = nan; }),
        with([&](DrawCommand& c) { c.tint.a = 0; }),
        with([&](DrawCommand& c) { c.sourceWidth = 0; }),
        with([&](DrawCommand& c) { c.sourceX = 4; }), // the rectangle would run past the texture
        with([&](DrawCommand& c) {
            // Lies wholly outside the 16 x 16 frame, so clip and frame share no pixel.
            c.clip = {30, 30, 40, 40};
        }),
    };
    FrameBuffer frame(16, 16);
    frame.Clear(kBlack);
    // A copy, taken after Clear and before the draw; all the cases are drawn in one call and must
    // leave these bytes as they are.
    const std::vector<uint8_t> before = frame.Pixels();
    DrawSerial(frame, cases);
    EXPECT_TRUE(frame.Pixels() == before);
}

TEST(Rasterizer, DrawsARotatedTintedSpriteLikeItsGolden)
{
    FrameBuffer frame(64, 64);
    frame.Clear({0.15f, 0.15f, 0.2f, 1.0f});
    const PremulImage texture = Quadrants(24, 16);
    // The factors act from right to left: the middle of the 24 x 16 texture, (12, 8), goes to the
    // origin, is scaled and turned there, and lands on (32, 32). The turned 48 x 32 sprite reaches
    // about 29 pixels sideways and 26 up and down from there, so it fits the frame whole.
    DrawCommand command = DrawOf(texture, Affine::Translation(32, 32) * Affine::Rotation(30) * Affine::Scaling(2, 2) *
                                              Affine::Translation(-12, -8));
    command.tint = {1.0f, 0.8f, 0.6f, 0.85f};
    Rasterizer rasterizer;
    rasterizer.Draw(frame, {&command, 1});
    EXPECT_TRUE(testing::MatchesGolden(frame.ToImage(), "rotated_tinted_sprite"));
}

TEST(Rasterizer, CopiesTexelsExactlyAtIdentityScale)
{
    FrameBuffer frame(20, 12);
    frame.Clear(kBlack);
    const PremulImage texture = Quadrants(8, 6);
    const DrawCommand command = DrawOf(texture, Affine::Translation(5, 3));
    DrawSerial(frame, {&command, 1});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            // The 8 x 6 texture moved by (5, 3) covers columns 5 to 12 and rows 3 to 8; the upper
            // bounds are exclusive.
            const bool inside = x >= 5 && x < 13 && y >= 3 && y < 9;
            Pixel expected{0, 0, 0, 255};
            if (inside) {
                // Undoes the translation to find the texel, at four bytes each: frame pixel (6, 4)
                // is texel (1, 1), at byte (1 * 8 + 1) * 4 = 36.
                const uint8_t* texel = &texture.pixels[((y - 3) * 8 + (x - 5)) * 4];
                expected = Pixel{texel[0], texel[1], texel[2], texel[3]};
            }
            ASSERT_EQ(At(frame, x, y), expected) << "at " << x << ", " << y;
        }
}

TEST(Rasterizer, RepeatsEdgeTexelsWhenMagnifiedInsteadOfBleedingOrWrapping)
{
    FrameBuffer frame(20, 20);
    frame.Clear(kBlack);
    const PremulImage texture = Quadrants(2, 2);
    const DrawCommand command = DrawOf(texture, Affine::Scaling(8, 8));
    DrawSerial(frame, {&command, 1});
    // Only four pixels from each corner are a pure colour. A pixel centre maps to u = (x + 0.5) /
    // 8, so pixels 0 to 3 give 0.0625 to 0.4375, short of the first texel's centre at 0.5, and
    // must repeat that texel. Pixel 4 gives 0.5625 and already mixes in its neighbour.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(frame, 0, i), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(At(frame, 15, i), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(At(frame, i, 15), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(At(frame, 15 - i, 15), (Pixel{255, 255, 255, 255}));
    }
    // The sprite is 2 * 8 = 16 pixels wide and high, so column 16 and row 16 are the first ones
    // past it and must keep the clear colour.
    EXPECT_EQ(At(frame, 16, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(frame, 0, 16), (Pixel{0, 0, 0, 255}));
}

struct BlendCase {
    ColorF tint;
    // Premultiplied, like the frame: red at alpha 0.5 adds 128 to the red channel and leaves 255 *
    // 0.5, about 127, of the blue beneath.
    Pixel expected; // over opaque blue
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as BlendCase.
void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << "tint alpha " << c.tint.a;
}
class SourceOverBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(SourceOverBlend, MixesPremultipliedColourWithTheDestination)
{
    FrameBuffer frame(4, 4);
    frame.Clear({0, 0, 1, 1});
    // Covers the whole frame, so the pixel read below lies inside the rectangle and has no partly
    // covered edge to change the mix.
    const DrawCommand command = SolidRect({0, 0, 4, 4}, GetParam().tint, BlendMode::SourceOver);
    DrawSerial(frame, {&command, 1});
    const Pixel p = At(frame, 2, 2);
    // One step of slack, because halves and quarters of 255 are not whole numbers and may round
    // either way.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(p[c], GetParam().expected[c], 1) << "channel " << c;
}

// The last case has a green tint with zero alpha: the blue has to come through unchanged, with no
// green added.
INSTANTIATE_TEST_SUITE_P(Cases, SourceOverBlend,
                         ::testing::Values(BlendCase{{1, 0, 0, 1}, {255, 0, 0, 255}},
                                           BlendCase{{1, 0, 0, 0.5f}, {128, 0, 127, 255}},
                                           BlendCase{{1, 1, 1, 0.25f}, {64, 64, 255, 255}},
                                           BlendCase{{0, 1, 0, 0}, {0, 0, 255, 255}}),
                         testing::PrintedName());

// Total alpha equals the covered area, so rotated and sub-pixel edges are anti-aliased
// rather than stair-stepped or doubled.
TEST(Rasterizer, EdgeCoverageAddsUpToTheCoveredArea)
{
    // x and y are the centre of the square. The unturned case spans 4.5 to 16.5 across and 4.25 to
    // 16.25 down, so its edges cut through pixels even without a rotation.
    const struct {
        float degrees, x, y, side;
    } cases[] = {{0, 10.5f, 10.25f, 12}, {30, 20, 20, 14}, {45, 20, 20, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        FrameBuffer frame(40, 40);
        // Starting from zero alpha, what a pixel ends up with is the coverage the opaque white
        // square gave it.
        frame.Clear({0, 0, 0, 0});
        DrawCommand command = SolidRect({0, 0, 1, 1}, {1, 1, 1, 1}, BlendMode::SourceOver);
        // Centres the unit square on the origin before scaling and turning it, so that the
        // rotation leaves its centre at (x, y) and the square stays inside the frame.
        command.transform = Affine::Translation(c.x, c.y) * Affine::Rotation(c.degrees) *
                            Affine::Scaling(c.side, c.side) * Affine::Translation(-0.5f, -0.5f);
        DrawSerial(frame, {&command, 1});
        double area = 0.0;
        int partial = 0;
        // Starts at 3 and steps by 4 to visit the alpha byte of each pixel.
        for (size_t i = 3; i < frame.Pixels().size(); i += 4) {
            area += frame.Pixels()[i] / 255.0;
            partial += frame.Pixels()[i] > 0 && frame.Pixels()[i] < 255;
        }
        EXPECT_NEAR(area, c.side * c.side, 0.01 * c.side * c.side);
        // The sum alone could come out close with hard, stair-stepped edges too; partly covered
        // pixels show that the edges are smoothed.
        EXPECT_GT(partial, 0);
    }
}

TEST(Rasterizer, FillKeepsOnlyTheLeftShareOfTheSprite)
{
    // 0.25 of 40 pixels ends on a pixel boundary, at 10, while 0.3125 ends at 12.5 and needs a
    // half-lit pixel. Zero and one are the ends of the range.
    for (const float fill : {0.0f, 0.25f, 0.3125f, 1.0f}) {
        SCOPED_TRACE(fill);
        FrameBuffer frame(50, 4);
        frame.Clear(kBlack);
        DrawCommand command = SolidRect({0, 0, 40, 4}, {1, 1, 1, 1}, BlendMode::SourceOver);
        command.fill = fill;
        DrawSerial(frame, {&command, 1});
        double lit = 0.0;
        // Sums one row of white on black as a width in pixels. The frame is ten columns wider than
        // the sprite, so anything lit past its right end counts too.
        for (int x = 0; x < 50; ++x) lit += At(frame, x, 1)[0] / 255.0;
        EXPECT_NEAR(lit, 40.0 * fill, 0.01);
        // The sum does not say which side was kept; a lit first column does.
        EXPECT_EQ(At(frame, 0, 1)[0], fill > 0 ? 255 : 0);
    }
}

TEST(Rasterizer, LeavesEveryPixelOutsideTheClipUntouched)
{
    FrameBuffer frame(40, 40);
    frame.Clear(kBlack);
    const PremulImage texture = Quadrants(16, 16);
    DrawCommand command = DrawOf(texture, Affine::Translation(20, 20) * Affine::Rotation(20) * Affine::Scaling(3, 3) *
                                              Affine::Translation(-8, -8));
    // The sprite is a 48 pixel square centred on (20, 20), so everything within 24 pixels of that
    // point is inside it at any angle. The farthest clip corner is about 13 pixels away, so the
    // sprite covers the whole clip.
    command.clip = {10, 12, 30, 25};
    DrawSerial(frame, {&command, 1});
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool clipped = x >= 10 && x < 30 && y >= 12 && y < 25;
            if (!clipped) ASSERT_EQ(At(frame, x, y), (Pixel{0, 0, 0, 255})) << x << ", " << y;
            else inside += At(frame, x, y) != Pixel{0, 0, 0, 255};
        }
    // Every pixel of the clip must have changed as well, so a clip that cuts away too much fails
    // just as one that lets pixels through.
    EXPECT_EQ(inside, 20 * 13);
}

// Straight bilinear filtering of premultiplied texels with the edge texels repeated, in
// floating point: what every fast path must agree with.
Pixel ReferenceSample(const PremulImage& t, double u, double v)
{
    // Texel centres lie at half coordinates, so 0.5 is taken off before splitting into index and
    // weight: u = 2.75 gives fu = 2.25, texel 2 with a quarter of texel 3. The clamp makes
    // anything beyond the outermost centres repeat the edge texel.
    const double fu = std::clamp(u - 0.5, 0.0, t.width - 1.0), fv = std::clamp(v - 0.5, 0.0, t.height - 1.0);
    const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
    // On the last column or row the neighbour is the texel itself; without the limit the read
    // would leave the row or the pixel array.
    const int x1 = std::min(x0 + 1, t.width - 1), y1 = std::min(y0 + 1, t.height - 1);
    const double ax = fu - x0, ay = fv - y0;
    Pixel out{};
    for (int c = 0; c < 4; ++c) {
        const auto at = [&](int x, int y) { return static_cast<double>(t.pixels[(y * t.width + x) * 4 + c]); };
        const double top = at(x0, y0) * (1 - ax) + at(x1, y0) * ax, bottom = at(x0, y1) * (1 - ax) + at(x1, y1) * ax;
        // A weighted mean of bytes stays within 0 to 255, so the rounded value fits the narrower
        // type.
        out[c] = static_cast<uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
    }
    return out;
}

// The group callback is empty, so any difference from a plain draw comes from what ShadeGroups
// does around it.
void LeaveColour(KernelSpan& s, const KernelParams&)
{
    ShadeGroups(s, [](Group&) {});
}
// The same for coordinates: an empty callback means the warp path has to sample where the plain
// path does.
void LeaveCoordinates(KernelSpan& s, const KernelParams&)
{
    WarpGroups(s, [](Group&) {});
}

// Inside the sprite (a texel clear of its edge, where coverage is whole) every path - the
// blended line, exact texel copies, rotated and mirrored draws, magnified edges, and the
// kernel path's samplers (its colours unpacked and packed again, or its coordinates taken
// back from a warp) - samples as the reference does, within rounding.
TEST(Rasterizer, SamplesLikeAReferenceBilinearFilterUnderAnyTransform)
{
    PremulImage texture{13, 9, std::vector<uint8_t>(13 * 9 * 4)};
    // A fixed seed, and a generator whose sequence the standard defines, give the same texels on
    // each run.
    std::mt19937 random(5);
    for (size_t i = 0; i < texture.pixels.size(); i += 4) {
        const auto a = static_cast<uint8_t>(random() % 256);
        // Keeps each colour channel at or below alpha, as premultiplied texels must be; an alpha
        // of 0 leaves only 0 to choose.
        for (int c = 0; c < 3; ++c) texture.pixels[i + c] = static_cast<uint8_t>(random() % (a + 1));
        texture.pixels[i + 3] = a;
    }
    const struct {
        const char* name;
        Affine transform;
    } cases[] = {
        {"identity", Affine::Translation(3, 4)},
        {"downscaled", Affine::Translation(2.3f, 1.7f) * Affine::Scaling(0.8f, 0.7f)},
        {"magnified", Affine::Translation(1.5f, 2.25f) * Affine::Scaling(4.3f, 5.1f)},
        {"mirrored", Affine::Translation(60, 2) * Affine::Scaling(-4, 4)},
        {"rotated", Affine::Translation(30, 5) * Affine::Rotation(35) * Affine::Scaling(3.3f, 2.9f)},
    };
    const struct {
        const char* name;
        std::optional<PixelKernel> kernel;
    } paths[] = {
        {"plain", std::nullopt},
        {"shaded", PixelKernel{nullptr, &LeaveColour, false, {}}},
        {"warped", PixelKernel{&LeaveCoordinates, nullptr, false, {}}},
    };
    for (const auto& c : cases)
        for (const auto& path : paths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            FrameBuffer frame(64, 64);
            // Over a clear frame, blending adds nothing to the samples, so the pixels can be
            // compared with the reference directly.
            frame.Clear({0, 0, 0, 0});
            DrawCommand command = DrawOf(texture, c.transform);
            command.kernel = path.kernel;
            DrawSerial(frame, {&command, 1});
            const Affine inverse = c.transform.Inverse();
            int compared = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    float u = 0, v = 0;
                    // Maps the pixel's centre, not its corner, back into texture coordinates,
                    // which is the point the reference has to be sampled at.
                    inverse.Apply(x + 0.5f, y + 0.5f, u, v);
                    if (u < 1.0f || v < 1.0f || u > texture.width - 1.0f || v > texture.height - 1.0f) continue;
                    const Pixel expected = ReferenceSample(texture, u, v), actual = At(frame, x, y);
                    for (int k = 0; k < 4; ++k) ASSERT_NEAR(actual[k], expected[k], 2) << "at " << x << ", " << y;
                    ++compared;
                }
            // Guards against a pass in which nearly every pixel was skipped. The identity case
            // compares 11 x 7 = 77 pixels.
            EXPECT_GT(compared, 20);
        }
}

// A picture frame: a border of random texels (white art for a mask; opaque ones when asked)
// around a clear middle.
PremulImage FrameTexture(int size, bool whiteArt, bool opaque, std::mt19937& random)
{
    // The vector starts out zeroed, so the texels skipped below stay fully transparent.
    PremulImage texture{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The minimum is the distance to the nearest side, so texels 0, 1 and 2 from any side
            // are drawn; a size of 16 leaves a clear middle of 10 x 10.
            if (std::min({x, y, size - 1 - x, size - 1 - y}) >= 3) continue;
            uint8_t* p = &texture.pixels[(static_cast<size_t>(y) * size + x) * 4];
            const auto a = static_cast<uint8_t>(opaque ? 255 : random() % 256);
            // Premultiplied white has all its colour channels equal to alpha; other art takes
            // random channels no larger than alpha.
            for (int c = 0; c < 3; ++c) p[c] = whiteArt ? a : static_cast<uint8_t>(random() % (a + 1));
            p[3] = a;
        }
    return texture;
}

// Tinted draws tint and blend in lanes, skipping what falls on clear texels: every pixel
// comes out as the untinted samples tinted and laid over the destination one at a time -
// along a blended line (magnified), exact texels (identity) and bilinear samples (turned).
TEST(Rasterizer, TintedDrawsMatchTheirSamplesTintedAndBlendedPixelByPixel)
{
    using Tint = PreparedDraw::Tint;
    std::mt19937 random(11);
    const struct {
        const char* name;
        int size;
        Affine transform;
        bool opaque = false; // the border's texels
    } cases[] = {
        {"magnified", 16, Affine::Translation(-5.5f, -4.25f) * Affine::Scaling(4.7f, 5.3f)},
        {"identity", 80, Affine::Translation(-8, -8)},
        {"turned", 80,
         Affine::Translation(32, 32) * Affine::Rotation(3) * Affine::Scaling(1.2f, 1.2f) *
             Affine::Translation(-40, -40)},
        {"opaque, shifted", 80, Affine::Translation(-8.4f, -8), true},
        {"opaque, magnified", 16, Affine::Translation(-5.5f, -4.25f) * Affine::Scaling(4.7f, 5.3f), true},
    };
    const struct {
        Tint kind;
        ColorF tint;
    } tints[] = {{Tint::None, {1, 1, 1, 1}},
                 {Tint::Uniform, {1, 1, 1, 0.4f}},
                 {Tint::Full, {0.9f, 0.5f, 0.2f, 0.7f}},
                 {Tint::Mask, {0.9f, 0.5f, 0.2f, 0.7f}}};
    for (const auto& c : cases)
        for (const auto& t : tints)
            for (const BlendMode blend : {BlendMode::SourceOver, BlendMode::Replace}) {
                SCOPED_TRACE(std::string(c.name) + ", tint kind " + std::to_string(static_cast<int>(t.kind)) +
                             (blend == BlendMode::Replace ? ", replacing" : ", over"));
                const PremulImage texture = FrameTexture(c.size, t.kind == Tint::Mask, c.opaque, random);
                DrawCommand command = DrawOf(texture, c.transform);
                command.source.alphaMask = t.kind == Tint::Mask;
                // samples receives the untinted draw over a clear frame, as the input to the
                // expected value; frame receives the draw under test.
                FrameBuffer samples(64, 64), frame(64, 64);
                samples.Clear({0, 0, 0, 0});
                DrawSerial(samples, {&command, 1});
                command.tint = t.tint;
                command.blend = blend;
                const std::optional<PreparedDraw> prepared = Prepare(command, frame.Bounds());
                // Makes sure the tint values reach the kind of tint this case is named for;
                // otherwise the expected value below would follow the wrong formula.
                ASSERT_TRUE(prepared && prepared->tintKind == t.kind);
                for (int y = 0; y < 64; ++y) // a destination that changes along every row
                    for (int x = 0; x < 64; ++x)
                        pixel::Store(frame.Row(y) + x * 4, 0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | 90);
                // The draw overwrites frame, and the blend formula needs the pixels from before
                // it, hence the copy.
                const FrameBuffer destination = frame;
                DrawSerial(frame, {&command, 1});
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const uint32_t s = pixel::Load(samples.Row(y) + x * 4);
                        // Rebuilds the tint from the prepared values, so both sides start from the
                        // same rounded numbers. For a mask only the sample's alpha counts; adding
                        // its top bit stretches 0..255 to 0..256, so 255 becomes 256 while 127
                        // stays 127.
                        const uint32_t tinted = t.kind == Tint::None      ? s
                                                : t.kind == Tint::Uniform ? pixel::Scale(s, prepared->tint[3])
                                                : t.kind == Tint::Full
                                                    ? pixel::Modulate(s, prepared->tint)
                                                    : pixel::Scale(prepared->solid, (s >> 24) + (s >> 31));
                        const uint32_t expected = blend == BlendMode::Replace
                                                      ? tinted
                                                      : pixel::Over(tinted, pixel::Load(destination.Row(y) + x * 4));
                        // Exact equality, with no tolerance: the lanes have to round just as the
                        // one-pixel functions do.
                        ASSERT_EQ(pixel::Load(frame.Row(y) + x * 4), expected) << "at " << x << ", " << y;
                    }
            }
}

// Art with clear parts: per row a few runs of random texels of any length, from one texel to
// the whole row, with clear gaps between them; some rows wholly clear.
PremulImage SparseTexture(int width, int height, std::mt19937& random)
{
    PremulImage texture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = static_cast<int>(random() % 12); x < width; x += static_cast<int>(random() % 14)) {
            // The added 1 makes each run at least one texel long, so the outer loop advances even
            // when the gap is 0. With width 40, x = 4 and a remainder of 2, the run is texels 4 to
            // 6. Every fifth row may draw runs up to the full width, the others at most 6.
            const int end = std::min(width, x + 1 + static_cast<int>(random() % (y % 5 == 0 ? width : 6)));
            for (; x < end; ++x) {
                uint8_t* p = &texture.pixels[(static_cast<size_t>(y) * width + x) * 4];
                // Never 0, so a texel inside a run is not mistaken for part of a gap.
                const auto a = static_cast<uint8_t>(1 + random() % 255);
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(random() % (a + 1));
                p[3] = a;
            }
        }
    return texture;
}

// The texture within a clear margin of the given widths (left, top, right, bottom).
PremulImage WithClearMargin(const PremulImage& inner, const IntRect& margin)
{
    // The margin's fields are used as four widths, not as corners: 2 + 35 + 3 = 40 across and 4 +
    // 21 + 5 = 30 down for the inset texture below.
    const int width = margin.x0 + inner.width + margin.x1, height = margin.y0 + inner.height + margin.y1;
    PremulImage texture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < inner.height; ++y)
        std::copy_n(&inner.pixels[static_cast<size_t>(y) * inner.width * 4], inner.width * 4,
                    &texture.pixels[(static_cast<size_t>(y + margin.y0) * width + margin.x0) * 4]);
    return texture;
}

// Drawn over the frame with its visible runs, art touches only the pixels it can change: the
// frame comes out as it does when every pixel is drawn, along blended lines, exact texels
// and mirrored lines, turned every way, from part of the texture too, with every kind of tint,
// for art that reaches its edges and for art inside clear margins (sprites, particles).
TEST(Rasterizer, DrawsWithVisibleRunsGiveTheSameFrameAsWithout)
{
    std::mt19937 random(13);
    const PremulImage sparse = SparseTexture(40, 30, random);
    const PremulImage inset = WithClearMargin(SparseTexture(35, 21, random), {2, 4, 3, 5}); // also 40 x 30
    // Turns the 40 x 30 texture about its middle, (20, 15), and puts that point at the middle of
    // the 72 x 72 frame.
    const auto turned = [](float degrees, float scale) {
        return Affine::Translation(36, 36) * Affine::Rotation(degrees) * Affine::Scaling(scale, scale) *
               Affine::Translation(-20, -15);
    };
    const struct {
        const char* name;
        Affine transform;
        // Corners with exclusive ends, turned into an origin and a size below: {7, 5, 33, 27} is
        // 26 x 22 texels from (7, 5).
        IntRect source;
    } cases[] = {
        {"exact", Affine::Translation(-3, 2), {0, 0, 40, 30}},
        {"shifted", Affine::Translation(1.3f, -0.6f), {0, 0, 40, 30}},
        {"magnified", Affine::Translation(-7.5f, -3.25f) * Affine::Scaling(2.7f, 3.1f), {0, 0, 40, 30}},
        {"downscaled", Affine::Translation(0.4f, 0.2f) * Affine::Scaling(0.8f, 0.6f), {0, 0, 40, 30}},
        {"mirrored", Affine::Translation(70.2f, 1) * Affine::Scaling(-1.7f, 2.2f), {0, 0, 40, 30}},
        {"part", Affine::Translation(2.6f, 3) * Affine::Scaling(1.9f, 2.0f), {7, 5, 33, 27}},
        {"turned", Affine::Translation(30, 2) * Affine::Rotation(20) * Affine::Scaling(1.5f, 1.5f), {0, 0, 40, 30}},
        {"turned a little", turned(3.5f, 1.1f), {0, 0, 40, 30}},
        {"turned back a little, downscaled", turned(-2.5f, 0.6f), {0, 0, 40, 30}},
        {"turned a little, mirrored",
         Affine::Translation(36, 36) * Affine::Rotation(-4) * Affine::Scaling(-1.3f, 1.1f) *
             Affine::Translation(-20, -15),
         {0, 0, 40, 30}},
        {"turned, downscaled", turned(137, 0.55f), {0, 0, 40, 30}},
        {"turned, magnified", turned(251, 1.7f), {0, 0, 40, 30}},
        {"turned, squashed",
         Affine::Translation(36, 30) * Affine::Rotation(-62) * Affine::Scaling(1.3f, 0.7f),
         {0, 0, 40, 30}},
        {"turned part", turned(300, 1.2f), {1, 3, 38, 29}},
    };
    const ColorF tints[] = {{1, 1, 1, 1}, {1, 1, 1, 0.6f}, {0.9f, 0.5f, 0.2f, 0.8f}};
    FrameBuffer destination(72, 72);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x) pixel::Store(destination.Row(y) + x * 4, 0xFF000000u | (random() & 0xFFFFFF));
    for (const PremulImage* texture : {&sparse, &inset}) {
        // Built from the whole texture even for the cases that draw only a part of it, so the runs
        // also have to be cut to the source rectangle.
        const VisibleRuns runs(texture->pixels.data(), texture->width, texture->height);
        for (const auto& c : cases)
            for (const ColorF& tint : tints)
                for (const bool mask : {false, true})
                    for (const float fill : {1.0f, 0.7f}) {
                        SCOPED_TRACE(std::string(texture == &inset ? "inset, " : "") + c.name + ", tint alpha " +
                                     std::to_string(tint.a) + (mask ? ", mask" : "") +
                                     (fill < 1 ? ", part filled" : ""));
                        DrawCommand command = DrawOf(*texture, c.transform);
                        command.sourceX = c.source.x0, command.sourceY = c.source.y0;
                        command.sourceWidth = c.source.x1 - c.source.x0;
                        command.sourceHeight = c.source.y1 - c.source.y0;
                        command.tint = tint;
                        command.fill = fill;
                        command.antialiasEdges = !mask; // soft art draws its edges unsmoothed
                        command.source.alphaMask = mask;
                        // Both frames start from the same noisy pixels, so a pixel wrongly touched
                        // or wrongly skipped in one of them shows up as a difference.
                        FrameBuffer everyPixel = destination, visibleOnly = destination;
                        DrawSerial(everyPixel, {&command, 1});
                        // Set only after the first draw; any earlier and both draws would use the
                        // runs, leaving nothing to compare.
                        command.source.visible = runs.View();
                        DrawSerial(visibleOnly, {&command, 1});
                        // Two draws that both did nothing would also agree, so each must have
                        // changed the frame.
                        ASSERT_TRUE(everyPixel.Pixels() != destination.Pixels());
                        ASSERT_TRUE(visibleOnly.Pixels() != destination.Pixels());
                        for (int y = 0; y < 72; ++y)
                            for (int x = 0; x < 72; ++x)
                                ASSERT_EQ(At(visibleOnly, x, y), At(everyPixel, x, y)) << "at " << x << ", " << y;
                    }
    }
}

TEST(Rasterizer, ThreadedBandsGiveTheSameFrameAsOneThread)
{
    const PremulImage texture = Quadrants(32, 20);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<DrawCommand> commands;
    for (int i = 0; i < 300; ++i) {
        // The compiler may choose the order in which these random numbers are drawn, so the scene
        // can differ between compilers. The test still holds, because both frames are drawn from
        // the same stored list.
        DrawCommand command = DrawOf(texture, Affine::Translation(unit(random) * 200, unit(random) * 300) *
                                                  Affine::Rotation(unit(random) * 360) *
                                                  Affine::Scaling(0.2f + unit(random) * 3, 0.2f + unit(random) * 3));
        // Random alpha makes overlapping sprites depend on the order they are drawn in, so a band
        // that reordered its commands would show.
        command.tint = {unit(random), unit(random), unit(random), unit(random)};
        // Every third command, 100 of the 300, drops its texture, so the bands handle a mixture of
        // both kinds.
        if (i % 3 == 0) command.source = {};
        commands.push_back(command);
    }
    FrameBuffer threaded(200, 300), serial(200, 300);
    threaded.Clear(kBlack);
    serial.Clear(kBlack);
    // Declared before the rasterizer that is built on it, so it is destroyed after it.
    ThreadPool pool(4);
    Rasterizer rasterizer(pool);
    rasterizer.Draw(threaded, commands);
    DrawSerial(serial, commands);
    EXPECT_TRUE(threaded.Pixels() == serial.Pixels());
}

} // namespace
} // namespace zorvane::platform
