#include "zorvane/decor/DecorWorld.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zorvane::testing {
namespace {

using nlohmann::json;

// At 60 fps the routine's 1/60 s wait gives one step a frame, so frames count steps.
TEST(ZoomInZoomOut, BreathesWithinItsBoundsIn31StepHalfCycles)
{
    DecorWorld world(60);
    world.LoadObjects(json::array({{{"name", "Heart"}, {"components", json::array({{{"type", "ZoomInZoomOut"}}})}}}));
    const engine::GameObject& heart = world.Object("Heart");

    std::vector<int> peakFrames;
    std::vector<int> troughFrames;
    for (int frame = 0; frame < 200; ++frame) {
        world.Frames(1);
        const engine::Vec3 scale = heart.LocalScale();
        ASSERT_EQ(scale.y, scale.x);
        ASSERT_EQ(scale.z, scale.x);
        ASSERT_GE(scale.x, 1.0f) << "frame " << frame;
        ASSERT_LE(scale.x, 1.3f) << "frame " << frame;
        if (scale.x == 1.3f) peakFrames.push_back(frame);
        if (scale.x == 1.0f) troughFrames.push_back(frame);
    }
    // The first step runs when it first runs (frame 0), so step n shows at frame n - 1.
    EXPECT_EQ(peakFrames, (std::vector<int>{30, 92, 154}));
    EXPECT_EQ(troughFrames, (std::vector<int>{61, 123, 185}));
}

} // namespace
} // namespace zorvane::testing
