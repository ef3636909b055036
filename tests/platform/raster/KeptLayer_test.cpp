#include "platform/raster/KeptLayer.hpp"

#include "platform/raster/PixelOps.hpp"
#include "platform/raster/RasterFixtures.hpp"
#include "platform/raster/Rasterizer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

using testing::DrawOf;

constexpr int kWidth = 96, kHeight = 80;

// A ring of random premultiplied texels from the border in, clear in the middle, its rows' runs
// listed.
struct Ring {
    explicit Ring(std::mt19937& random) : image{24, 20, std::vector<uint8_t>(24 * 20 * 4)}
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int edge = std::min({x, y, image.width - 1 - x, image.height - 1 - y});
                if (edge > 4) continue;
                uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
                const auto a = static_cast<uint8_t>(1 + random() % 255);
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(random() % (a + 1));
                p[3] = a;
            }
        Index();
    }
    void Index() { runs = VisibleRuns(image.pixels.data(), image.width, image.height); }

    PremulImage image;
    VisibleRuns runs;
};

// The ring stretched over most of the frame, its edges inside, at 40 %.
DrawCommand Overlay(const Ring& ring)
{
    DrawCommand command = DrawOf(ring.image, Affine::Translation(1.5f, 2.25f) * Affine::Scaling(3.7f, 3.6f));
    command.source.visible = ring.runs.View();
    command.tint = {1, 1, 1, 0.4f};
    return command;
}

FrameBuffer NoisyFrame(std::mt19937& random)
{
    FrameBuffer frame(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixel::Store(frame.Row(y) + x * 4, 0xFF000000u | (random() & 0xFFFFFF));
    return frame;
}

// List after list over a background that changes, the overlay as it was, then changed, then
// as it was again: each frame as the rasterizer draws it, keeping what it keeps, comes out as
// the same list drawn afresh on one thread. A layer left stale by the change would show.
TEST(KeptLayer, FramesStayAsDrawnAfreshWhenTheKeptDrawChanges)
{
    const struct {
        const char* name;
        std::function<void(DrawCommand&, Ring&)> change;
    } cases[] = {
        {"tint alpha", [](DrawCommand& c, Ring&) { c.tint.a = 0.5f; }},
        {"tint colour",
         [](DrawCommand& c, Ring&) {
             c.tint = {0.9f, 0.5f, 0.2f, 0.4f};
         }},
        {"as a mask",
         [](DrawCommand& c, Ring&) {
             c.source.alphaMask = true, c.tint = {0.9f, 0.5f, 0.2f, 0.7f};
         }},
        {"moved a quarter pixel", [](DrawCommand& c, Ring&) { c.transform.tx += 0.25f; }},
        {"scaled", [](DrawCommand& c, Ring&) { c.transform.d *= 1.01f; }},
        {"turned", [](DrawCommand& c, Ring&) { c.transform = c.transform * Affine::Rotation(4); }},
        {"past the frame", [](DrawCommand& c, Ring&) { c.transform.tx -= 6.0f, c.transform.ty += 9.5f; }},
        {"clipped",
         [](DrawCommand& c, Ring&) {
             c.clip = {5, 7, 90, 60};
         }},
        {"filled in part", [](DrawCommand& c, Ring&) { c.fill = 0.7f; }},
        {"part of the art", [](DrawCommand& c, Ring&) { c.sourceX = 2, c.sourceWidth = 20; }},
        {"art changed in place",
         [](DrawCommand&, Ring& ring) {
             for (size_t i = 0; i < ring.image.pixels.size(); i += 4)
                 if (ring.image.pixels[i + 3] != 0) ring.image.pixels[i] = ring.image.pixels[i + 3] / 2;
         }},
        {"art grown clear texels",
         [](DrawCommand&, Ring& ring) {
             for (size_t i = 0; i < ring.image.pixels.size(); i += 4 * 5)
                 for (int c = 0; c < 4; ++c) ring.image.pixels[i + c] = 90;
             ring.Index();
         }},
    };
    ThreadPool pool(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(17);
        Ring ring(random);
        const std::vector<uint8_t> original = ring.image.pixels;
        Rasterizer rasterizer(pool);
        for (int frame = 0; frame < 9; ++frame) {
            if (frame == 6) ring.image.pixels = original, ring.Index();
            DrawCommand command = Overlay(ring);
            if (frame >= 3 && frame < 6) c.change(command, ring), command.source.visible = ring.runs.View();
            const DrawCommand list[] = {SolidRect({0, 0, 30, 20}, {0.2f, 0.7f, 0.3f, 0.6f}, BlendMode::SourceOver),
                                        command};
            FrameBuffer kept = NoisyFrame(random), afresh = kept;
            rasterizer.Draw(kept, list);
            DrawSerial(afresh, list);
            ASSERT_TRUE(kept.Pixels() == afresh.Pixels()) << "frame " << frame;
        }
    }
}

// Points into `commands`, which must outlive what it gives.
std::vector<PreparedDraw> Prepared(const std::vector<DrawCommand>& commands)
{
    std::vector<PreparedDraw> out;
    for (const DrawCommand& c : commands)
        if (auto d = Prepare(c, {0, 0, kWidth, kHeight})) out.push_back(*d);
    return out;
}

// The layer fills on the second list with the same draw and is blended from on the next; a
// list that failed part way fills again; it goes to the largest draw that qualifies.
TEST(KeptLayer, FillsOnTheSecondSightOfTheLargestQualifyingDrawAndBlendsAfter)
{
    std::mt19937 random(5);
    const Ring ring(random);
    DrawCommand small = Overlay(ring);
    small.transform = Affine::Scaling(2.5f, 2.5f);
    const std::vector<DrawCommand> commands = {small, Overlay(ring)};
    KeptLayer layer;
    const auto attach = [&](bool drawn) {
        std::vector<PreparedDraw> draws = Prepared(commands);
        layer.Attach(draws);
        EXPECT_EQ(draws[0].kept, nullptr);
        const std::pair seen{draws[1].kept != nullptr, draws[1].kept && draws[1].kept->fill};
        if (drawn) layer.Drawn();
        return seen;
    };
    EXPECT_EQ(attach(true), std::pair(false, false));
    EXPECT_EQ(attach(false), std::pair(true, true)); // never drawn in full: filled again
    EXPECT_EQ(attach(true), std::pair(true, true));
    EXPECT_EQ(attach(true), std::pair(true, false));
    EXPECT_EQ(attach(true), std::pair(true, false));
}

// Draws whose samples are not worth keeping, or not theirs alone to keep, never get a layer.
TEST(KeptLayer, LeavesDrawsThatDoNotQualifyAlone)
{
    std::mt19937 random(9);
    const Ring ring(random);
    const struct {
        const char* name;
        std::function<void(DrawCommand&)> change;
    } cases[] = {
        {"not magnified", [](DrawCommand& c) { c.transform = Affine::Scaling(0.9f, 0.9f); }},
        {"replacing", [](DrawCommand& c) { c.blend = BlendMode::Replace; }},
        {"with a kernel", [](DrawCommand& c) { c.kernel = PixelKernel{}; }},
        {"solid", [](DrawCommand& c) { c.source = {}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCommand command = Overlay(ring);
        c.change(command);
        const std::vector<DrawCommand> commands = {command};
        KeptLayer layer;
        for (int i = 0; i < 3; ++i) {
            std::vector<PreparedDraw> draws = Prepared(commands);
            ASSERT_EQ(draws.size(), 1u);
            layer.Attach(draws);
            layer.Drawn();
            EXPECT_EQ(draws[0].kept, nullptr);
        }
    }
}

} // namespace
} // namespace zorvane::platform
