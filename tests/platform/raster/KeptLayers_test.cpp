#include "platform/raster/KeptLayers.hpp"

#include "platform/raster/PixelOps.hpp"
#include "platform/raster/RasterFixtures.hpp"
#include "platform/raster/Rasterizer.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

using testing::DrawOf;

constexpr int kWidth = 96, kHeight = 80;

// Art drawn in the tests, its rows' runs listed, with a generation when its owner gives one
// (a new one each time the art changes).
struct Art {
    void Index() { runs = VisibleRuns(image.pixels.data(), image.width, image.height); }
    void Changed()
    {
        Index();
        if (generation != 0) generation += 1000;
    }
    [[nodiscard]] DrawCommand Draw(const Affine& transform) const
    {
        DrawCommand command = DrawOf(image, transform);
        command.source.visible = runs.View();
        command.source.generation = generation;
        return command;
    }

    PremulImage image;
    VisibleRuns runs;
    uint64_t generation = 0;
};

// A ring of random premultiplied texels from the border in, clear in the middle.
Art Ring(std::mt19937& random)
{
    Art ring{{24, 20, std::vector<uint8_t>(24 * 20 * 4)}, {}};
    for (int y = 0; y < ring.image.height; ++y)
        for (int x = 0; x < ring.image.width; ++x) {
            const int edge = std::min({x, y, ring.image.width - 1 - x, ring.image.height - 1 - y});
            if (edge > 4) continue;
            uint8_t* p = &ring.image.pixels[(static_cast<size_t>(y) * ring.image.width + x) * 4];
            const auto a = static_cast<uint8_t>(1 + random() % 255);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(random() % (a + 1));
            p[3] = a;
        }
    ring.Index();
    return ring;
}

// Opaque random texels, more of them than the frame has pixels, as a photo drawn smaller.
Art Photo(std::mt19937& random)
{
    Art photo{{130, 110, std::vector<uint8_t>(130 * 110 * 4)}, {}};
    for (size_t i = 0; i < photo.image.pixels.size(); ++i)
        photo.image.pixels[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(random());
    photo.image.ownColours = true;
    return photo;
}

// The ring stretched over most of the frame, its edges inside, at 40 %.
DrawCommand Overlay(const Art& ring)
{
    DrawCommand command = ring.Draw(Affine::Translation(1.5f, 2.25f) * Affine::Scaling(3.7f, 3.6f));
    command.tint = {1, 1, 1, 0.4f};
    return command;
}

// The photo a little smaller than it is, across the whole frame, its top and bottom edges at
// fractions of a pixel inside it.
DrawCommand PhotoDraw(const Art& photo)
{
    DrawCommand command = photo.Draw(Affine::Translation(-3.3f, 1.6f) * Affine::Scaling(0.78f, 0.7f));
    command.source.opaque = true;
    return command;
}

FrameBuffer NoisyFrame(std::mt19937& random)
{
    FrameBuffer frame(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixel::Store(frame.Row(y) + x * 4, 0xFF000000u | (random() & 0xFFFFFF));
    return frame;
}

using Change = std::function<void(DrawCommand&, Art&)>;

// The draw's pixels changed where they are.
void Repaint(DrawCommand&, Art& art)
{
    for (size_t i = 0; i < art.image.pixels.size(); i += 4)
        if (art.image.pixels[i + 3] != 0) art.image.pixels[i] = art.image.pixels[i + 3] / 2;
    art.Changed();
}

const struct {
    const char* name;
    Change change;
} kChanges[] = {
    {"tint alpha", [](DrawCommand& c, Art&) { c.tint.a = 0.5f; }},
    {"tint colour",
     [](DrawCommand& c, Art&) {
         c.tint = {0.9f, 0.5f, 0.2f, 0.4f};
     }},
    {"as a mask",
     [](DrawCommand& c, Art&) {
         c.source.alphaMask = true, c.tint = {0.9f, 0.5f, 0.2f, 0.7f};
     }},
    {"moved a quarter pixel", [](DrawCommand& c, Art&) { c.transform.tx += 0.25f; }},
    {"scaled", [](DrawCommand& c, Art&) { c.transform.d *= 1.01f; }},
    {"turned", [](DrawCommand& c, Art&) { c.transform = c.transform * Affine::Rotation(4); }},
    {"past the frame", [](DrawCommand& c, Art&) { c.transform.tx -= 6.0f, c.transform.ty += 9.5f; }},
    {"clipped",
     [](DrawCommand& c, Art&) {
         c.clip = {5, 7, 90, 60};
     }},
    {"filled in part", [](DrawCommand& c, Art&) { c.fill = 0.7f; }},
    {"part of the art", [](DrawCommand& c, Art&) { c.sourceX = 2, c.sourceWidth = 20; }},
    {"art changed in place", Repaint},
    {"art grown clear texels",
     [](DrawCommand&, Art& art) {
         for (size_t i = 0; i < art.image.pixels.size(); i += 4 * 5)
             for (int c = 0; c < 4; ++c) art.image.pixels[i + c] = 90;
         art.Changed();
     }},
};

// The photo's effect at `time`, if it has one: a colour kernel (its samples can be kept, its
// shading changes with the time) or a warp (never kept).
const struct {
    const char* name;
    std::function<std::optional<PixelKernel>(float time)> make;
} kPhotoKernels[] = {
    {"no kernel", [](float) { return std::nullopt; }},
    {"gold", [](float time) { return effects::GoldKernel({}, time); }},
    {"liquid", [](float time) { return effects::LiquidKernel({}, time); }},
};

// List after list over a background that changes, the photo and the overlay over it as they
// were, then one of them changed, then as it was again: each frame as the rasterizer draws it,
// keeping what it keeps, comes out as the same list drawn afresh on one thread. A layer left
// stale by the change would show. The art is known by its texels or by its generation; the
// photo's kernel, if it has one, runs at a new time every frame. A list that begins with a
// clear of the whole frame is also started from the kept frame its first draws leave.
TEST(KeptLayers, FramesStayAsDrawnAfreshWhenAKeptDrawChanges)
{
    ThreadPool pool(3);
    for (const bool cleared : {false, true})
        for (const bool generations : {false, true})
            for (const bool photoChanges : {false, true})
                for (const auto& kernel : kPhotoKernels)
                    for (const auto& c : kChanges) {
                        SCOPED_TRACE(std::string(c.name) + (cleared ? ", cleared" : "") +
                                     (photoChanges ? ", photo" : ", overlay") +
                                     (generations ? ", by generation, " : ", by texels, ") + kernel.name);
                        std::mt19937 random(17);
                        Art ring = Ring(random), photo = Photo(random);
                        if (generations) ring.generation = 1, photo.generation = 2;
                        const Art originalRing = ring, originalPhoto = photo;
                        Rasterizer rasterizer(pool);
                        for (int frame = 0; frame < 12; ++frame) {
                            if (frame == 8) ring = originalRing, photo = originalPhoto, ring.Index(), photo.Index();
                            DrawCommand photoDraw = PhotoDraw(photo), overlay = Overlay(ring);
                            photoDraw.kernel = kernel.make(0.4f * static_cast<float>(frame));
                            if (frame >= 4 && frame < 8) {
                                Art& art = photoChanges ? photo : ring;
                                DrawCommand& command = photoChanges ? photoDraw : overlay;
                                c.change(command, art);
                                command.source.visible = art.runs.View(), command.source.generation = art.generation;
                            }
                            std::vector<DrawCommand> list = {
                                SolidRect({0, 0, 30, 20}, {0.2f, 0.7f, 0.3f, 0.6f}, BlendMode::SourceOver), photoDraw,
                                SolidRect({20, 30, 60, 50}, {0.7f, 0.1f, 0.3f, 0.5f}, BlendMode::SourceOver), overlay};
                            if (cleared)
                                list.insert(list.begin(), SolidRect({0, 0, kWidth, kHeight}, {0.1f, 0.2f, 0.3f, 1.0f},
                                                                    BlendMode::Replace));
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

// For each draw of the list, whether it has a layer and whether that layer is being filled.
using Seen = std::vector<std::pair<bool, bool>>;

Seen Attach(KeptLayers& layers, const std::vector<DrawCommand>& commands, bool drawn)
{
    std::vector<PreparedDraw> draws = Prepared(commands);
    layers.Attach(draws);
    Seen seen;
    for (const PreparedDraw& d : draws) seen.emplace_back(d.kept != nullptr, d.kept && d.kept->fill);
    if (drawn) layers.Drawn();
    return seen;
}

// A layer fills on the third list in a row with the same draw and is blended from on the
// next; a list that failed part way fills again; a draw that rests for only one list between
// moves is never filled. The largest draws that qualify get the layers (here the photo, known
// by its generation, the overlay and the larger magnified art, not the smallest), and a draw
// as it was keeps its own.
TEST(KeptLayers, FillOnTheThirdSightOfTheLargestQualifyingDrawsAndBlendAfter)
{
    static_assert(KeptLayers::kLayers == 3, "the lists below have one qualifying draw more than layers");
    std::mt19937 random(5);
    const Art ring = Ring(random);
    Art photo = Photo(random), other = Photo(random);
    photo.generation = 7, other.generation = 8;
    DrawCommand small = Overlay(ring), smallest = Overlay(ring);
    small.transform = Affine::Scaling(2.5f, 2.5f);
    smallest.transform = Affine::Scaling(2.2f, 2.2f);
    const std::vector<DrawCommand> commands = {smallest, PhotoDraw(photo), Overlay(ring), small};
    KeptLayers layers;
    using P = std::pair<bool, bool>;
    const P none{false, false}, filling{true, true}, blending{true, false};
    EXPECT_EQ(Attach(layers, commands, true), (Seen{none, none, none, none}));
    EXPECT_EQ(Attach(layers, commands, true), (Seen{none, none, none, none}));
    EXPECT_EQ(Attach(layers, commands, false), (Seen{none, filling, filling, filling})); // never drawn in full
    EXPECT_EQ(Attach(layers, commands, true), (Seen{none, filling, filling, filling}));  // so filled again
    EXPECT_EQ(Attach(layers, commands, true), (Seen{none, blending, blending, blending}));
    // The photo moves, resting a list between its steps: never filled, as the others stay.
    std::vector<DrawCommand> moved = commands;
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        moved[1].transform.tx += step % 2 == 0 ? 0.5f : 0.0f;
        EXPECT_EQ(Attach(layers, moved, true), (Seen{none, none, blending, blending}));
    }
    EXPECT_EQ(Attach(layers, moved, true), (Seen{none, filling, blending, blending}));
    EXPECT_EQ(Attach(layers, moved, true), (Seen{none, blending, blending, blending}));
    // A larger draw comes in: the smaller art gives up its layer.
    std::vector<DrawCommand> larger = moved;
    larger.push_back(other.Draw(Affine::Scaling(0.8f, 0.8f)));
    EXPECT_EQ(Attach(layers, larger, true), (Seen{none, blending, blending, none, none}));
    EXPECT_EQ(Attach(layers, larger, true), (Seen{none, blending, blending, none, none}));
    EXPECT_EQ(Attach(layers, larger, true), (Seen{none, blending, blending, none, filling}));
    // Without the photo, the smallest art takes its layer.
    const std::vector<DrawCommand> noPhoto = {smallest, Overlay(ring), small};
    EXPECT_EQ(Attach(layers, noPhoto, true), (Seen{none, blending, none}));
    EXPECT_EQ(Attach(layers, noPhoto, true), (Seen{none, blending, none}));
    EXPECT_EQ(Attach(layers, noPhoto, true), (Seen{filling, blending, filling}));
}

// A photo with a colour kernel keeps its samples while the kernel's time and values move on;
// another kernel starts again.
TEST(KeptLayers, KeepTheSamplesOfAColourKernelWhateverItsTime)
{
    std::mt19937 random(5);
    Art photo = Photo(random);
    photo.generation = 7;
    const auto list = [&](PixelKernel kernel) {
        DrawCommand draw = PhotoDraw(photo);
        draw.kernel = kernel;
        return std::vector<DrawCommand>{draw};
    };
    KeptLayers layers;
    using P = std::pair<bool, bool>;
    const P none{false, false}, filling{true, true}, reading{true, false};
    EXPECT_EQ(Attach(layers, list(effects::GoldKernel({}, 0.0f)), true), (Seen{none}));
    EXPECT_EQ(Attach(layers, list(effects::GoldKernel({}, 0.1f)), true), (Seen{none}));
    EXPECT_EQ(Attach(layers, list(effects::GoldKernel({0.5f, 0.3f}, 0.2f)), true), (Seen{filling}));
    EXPECT_EQ(Attach(layers, list(effects::GoldKernel({}, 0.3f)), true), (Seen{reading}));
    EXPECT_EQ(Attach(layers, list(effects::GrayscaleKernel({}, 0.4f)), true), (Seen{none}));
    EXPECT_EQ(Attach(layers, list(effects::GrayscaleKernel({}, 0.5f)), true), (Seen{none}));
    EXPECT_EQ(Attach(layers, list(effects::GrayscaleKernel({}, 0.6f)), true), (Seen{filling}));
}

// Draws whose samples are not worth keeping, not known again, or not theirs alone to keep,
// never get a layer.
TEST(KeptLayers, LeaveDrawsThatDoNotQualifyAlone)
{
    std::mt19937 random(9);
    const Art ring = Ring(random);
    const struct {
        const char* name;
        std::function<void(DrawCommand&)> change;
    } cases[] = {
        {"not magnified, without a generation", [](DrawCommand& c) { c.transform = Affine::Scaling(0.9f, 0.9f); }},
        {"replacing", [](DrawCommand& c) { c.blend = BlendMode::Replace; }},
        {"with a warp", [](DrawCommand& c) { c.kernel = effects::LiquidKernel({}, 0.0f); }},
        {"with a warp and a generation",
         [](DrawCommand& c) { c.kernel = effects::LiquidKernel({}, 0.0f), c.source.generation = 3; }},
        {"solid", [](DrawCommand& c) { c.source = {}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCommand command = Overlay(ring);
        c.change(command);
        KeptLayers layers;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Attach(layers, {command}, true), (Seen{{false, false}}));
    }
}

} // namespace
} // namespace zorvane::platform
