/*
 * Checks a timed sequence that zooms five images in turn and flashes each in a colour. Panel
 * builds the images and the component that refers to them, and Record steps the world while
 * copying each image's scale and colour into one Frame per step. The tests then search that
 * recording for peaks, first and last changes and overlaps, instead of checking while the world
 * runs. Tolerances are given in frames, because events can show only on frame boundaries.
 */
#include "zorvane/decor/DecorWorld.hpp"

#include "engine/ui/Widgets.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zorvane::testing {
namespace {

using nlohmann::json;

constexpr int kFps = 30;
// Each entry serves as both a field name and an object name, and its index is the image's position
// in the zoom order. Reordering the list would break the index-based expectations below.
const std::array<std::string, 5> kNames = {"addImage", "particles", "effects", "intoSlide", "text"};

// Creates all five image objects but sets the fields of just the first imagesSet, so Panel(4)
// leaves text unset while its object still exists and can be recorded.
json Panel(int imagesSet)
{
    json fields = json::object();
    json objects = json::array();
    for (int i = 0; i < 5; ++i) {
        objects.push_back({{"name", kNames[i]}, {"components", json::array({{{"type", "Image"}}})}});
        if (i < imagesSet) fields[kNames[i]] = kNames[i];
    }
    objects.push_back(
        {{"name", "Menu"}, {"components", json::array({{{"type", "ZoomInZoomOutColor"}, {"fields", fields}}})}});
    return objects;
}

// Every frame's scale and colour of the five images.
struct Frame {
    std::array<float, 5> scale;
    std::array<engine::Color, 5> color;
};

// Entry f holds the state after f + 1 frames, so it stands for time (f + 1) / kFps counted from
// the start of recording.
std::vector<Frame> Record(DecorWorld& world, int frames)
{
    std::vector<Frame> out;
    for (int f = 0; f < frames; ++f) {
        world.Frames(1);
        Frame frame{};
        for (int i = 0; i < 5; ++i) {
            const engine::GameObject& o = world.Object(kNames[i]);
            // Reads x alone, so the other two scale axes are not covered by these tests.
            frame.scale[i] = o.LocalScale().x;
            frame.color[i] = o.GetComponent<engine::Image>()->color;
        }
        out.push_back(frame);
    }
    return out;
}

TEST(ZoomInZoomOutColor, WithoutAllFiveImagesBuildsNothing)
{
    DecorWorld world;
    world.LoadObjects(Panel(4));
    const LogCapture log;
    // Runs as long as the full sequence would, to show that nothing starts late either.
    const std::vector<Frame> frames = Record(world, 16 * kFps);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ZoomInZoomOutColor: not all five images are set on 'Menu'"}));
    for (const Frame& f : frames)
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(f.scale[i], 1.0f);
            ASSERT_EQ(f.color[i], engine::Color::White());
        }
}

TEST(ZoomInZoomOutColor, ZoomsEachImageInTurnOneAtATime)
{
    DecorWorld world;
    world.LoadObjects(Panel(5));
    const std::vector<Frame> frames = Record(world, 16 * kFps);

    // Peaks at 1, 4, 7, 10 and 13 seconds; each zoom takes a second up and a second down.
    const float peakSeconds[5] = {1.0f, 4.0f, 7.0f, 10.0f, 13.0f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kNames[i]);
        int peak = 0;
        int lastMoving = -1;
        for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
            // The strict comparison keeps the first frame that reaches the highest scale.
            if (frames[f].scale[i] > frames[peak].scale[i]) peak = f;
            if (frames[f].scale[i] != 1.0f) lastMoving = f;
            ASSERT_GE(frames[f].scale[i], 1.0f);
        }
        EXPECT_NEAR(frames[peak].scale[i], 1.1f, 1e-4f);
        // The added one turns an index into elapsed time: a peak at index 29 is 30 frames, or 1
        // second.
        EXPECT_NEAR(static_cast<float>(peak + 1) / kFps, peakSeconds[i], 2.0f / kFps);
        EXPECT_NEAR(static_cast<float>(lastMoving + 1) / kFps, peakSeconds[i] + 1.0f, 2.0f / kFps);
        // Exact equality: the zoom must end on 1 itself, not merely close to it.
        EXPECT_EQ(frames.back().scale[i], 1.0f);
    }
    // An image at rest has a scale of exactly 1, so counting the others gives the number of zooms
    // under way in that frame.
    for (const Frame& f : frames)
        ASSERT_LE(std::count_if(f.scale.begin(), f.scale.end(), [](float s) { return s != 1.0f; }), 1);
}

// The four scale-up flashes come as each zoom peaks; addImage's red one only after the whole pass.
TEST(ZoomInZoomOutColor, FlashesEachColourInOrderWithRedLastAtFourteenSeconds)
{
    struct FlashCase {
        int image;
        engine::Color color;
        float startSeconds;
    };
    // The first number is an index into kNames; rows are in order of start time, which is why
    // index 0 comes last.
    const FlashCase flashes[] = {{1, {0, 0, 1, 1}, 4.0f},
                                 {2, {0, 1, 0, 1}, 7.0f},
                                 {3, {0, 1, 1, 1}, 10.0f},
                                 {4, {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, 13.0f},
                                 {0, {1, 0, 0, 1}, 14.0f}};
    DecorWorld world;
    world.LoadObjects(Panel(5));
    const std::vector<Frame> frames = Record(world, 16 * kFps);

    for (const FlashCase& c : flashes) {
        SCOPED_TRACE(kNames[c.image]);
        int firstTinted = -1;
        int atColour = -1;
        int lastTinted = -1;
        for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
            const engine::Color colour = frames[f].color[c.image];
            // White means untinted, so these frames count towards neither end of the flash.
            if (colour == engine::Color::White()) continue;
            if (firstTinted < 0) firstTinted = f;
            if (atColour < 0 && colour == c.color) atColour = f;
            lastTinted = f;
        }
        ASSERT_GE(firstTinted, 0);
        ASSERT_GE(atColour, 0);
        // No one is added here, since the first tinted frame comes one step after the flash
        // starts: a start at 4 seconds is index 119 and the tint shows at 120, and 120 / 30 is 4.
        EXPECT_NEAR(static_cast<float>(firstTinted) / kFps, c.startSeconds, 2.0f / kFps);
        // 0.1 s to the colour, then 0.5 s back to white, each within a frame.
        EXPECT_NEAR(static_cast<float>(atColour - firstTinted + 1) / kFps, 0.1f, 1.5f / kFps);
        // The last tinted frame is one before white returns, so a 15-frame fade measures about 14
        // frames, which the tolerance allows.
        EXPECT_NEAR(static_cast<float>(lastTinted - atColour) / kFps, 0.5f, 1.5f / kFps);
    }
    // The red flash begins only once the text is back to its normal size.
    for (int f = 0; f < static_cast<int>(frames.size()); ++f)
        if (frames[f].color[0] != engine::Color::White()) {
            EXPECT_EQ(frames[f].scale[4], 1.0f) << "frame " << f;
            // Just the first tinted frame matters; it marks the start of the red flash.
            break;
        }
}

} // namespace
} // namespace zorvane::testing
