/*
 * Starts a small world on screens of several sizes and checks the two components that fit the
 * picture to them. The size goes in as launch data and reaches the components through the host.
 * After one frame the camera must cover a centred 9:16 area, and the canvas scaler must match
 * either the width or the height.
 */
#include "zorvane/launch/CameraResolution.hpp"

#include "embed/EmbedHost.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

struct Screen {
    int width;
    int height;
    engine::Rect viewport;
    float match; // SetResolution's: height over width below 720 / 1280 matches the height
};

class ScreenFitting : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenFitting, KeepsNineBySixteenAndMatchesTheHeightOnlyOnLandscapeScreens)
{
    const Screen& s = GetParam();
    std::string error;
    auto launch = LaunchFile::Parse(
        nlohmann::json{{"themeType", "inApp"}, {"profileName", ""}, {"width", s.width}, {"height", s.height}}, "t",
        error);
    ASSERT_TRUE(launch) << error;
    embed::EmbedHost host(std::move(launch));
    testing::World world(testing::WithHost(&host));
    // The scaler starts at 0.5, which no case expects, so a value of 0 or 1 must have been set by
    // SetResolution.
    world.Load(R"({"name": "S", "objects": [
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraResolution"}]},
        {"name": "UI", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 0.5}},
                                      {"type": "SetResolution"}]}]})");
    world.Frames(1);
    const engine::Rect r = world.Object("Camera").GetComponent<engine::Camera>()->rect;
    EXPECT_NEAR(r.x, s.viewport.x, 1e-4);
    EXPECT_NEAR(r.y, s.viewport.y, 1e-4);
    EXPECT_NEAR(r.width, s.viewport.width, 1e-4);
    EXPECT_NEAR(r.height, s.viewport.height, 1e-4);
    EXPECT_EQ(world.Object("UI").GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, s.match);
}

// The viewport is the largest centred 9:16 part of the screen. 1080 x 2340 is too tall: 1080 * 16
// / 9 = 1920 rows are used, 1920 / 2340 = 0.8205, and half of the rest, 0.0897, lies below. 1536 x
// 2048 is too wide: 2048 * 9 / 16 = 1152 columns, a width of 0.75 with 0.125 at each side.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenFitting,
                         ::testing::Values(Screen{1080, 2340, {0.0f, 0.0897f, 1.0f, 0.8205f}, 0.0f},
                                           Screen{1536, 2048, {0.125f, 0.0f, 0.75f, 1.0f}, 0.0f},
                                           Screen{1080, 1920, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f},
                                           Screen{2400, 1080, {0.373418f, 0.0f, 0.253164f, 1.0f}, 1.0f},
                                           Screen{0, 0, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f}), // not given: 720 x 1280
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
} // namespace zorvane
