/*
 * Feeds scroll wheel input to a zoom component and checks its target and the camera's size after
 * every frame. CameraScene always holds a camera, but the component uses it only when the cam
 * field names it. Input is set before each frame so that the frame's update reads it.
 */
#include "zorvane/decor/DecorWorld.hpp"

#include "engine/ui/Widgets.hpp"
#include "zorvane/decor/cameraZoomController.hpp"

#include <gtest/gtest.h>

namespace zorvane::testing {
namespace {

using nlohmann::json;

json CameraScene(const json& zoomFields)
{
    return json::array({{{"name", "Main Camera"},
                         {"components", json::array({{{"type", "Camera"}, {"fields", {{"orthographicSize", 10}}}}})}},
                        {{"name", "Zoomer"},
                         {"components", json::array({{{"type", "cameraZoomController"}, {"fields", zoomFields}}})}}});
}

TEST(cameraZoomController, WithoutACameraLogsOnceAndKeepsItsTarget)
{
    DecorWorld world;
    world.LoadObjects(CameraScene({{"targetZoom", 7}}));
    const LogCapture log;
    engine::InputFrame input;
    input.scroll = 1.0f;
    // Several frames run with the wheel turning, so a message repeated per frame or a moving
    // target would show.
    for (int frame = 0; frame < 5; ++frame) {
        world.engine.SetInput(input);
        world.Frames(1);
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"cameraZoomController: no camera on 'Zoomer'"}));
    EXPECT_EQ(world.ComponentOf<cameraZoomController>("Zoomer").targetZoom, 7.0f);
}

// The camera starts outside the range, so even a still wheel must clamp the target.
TEST(cameraZoomController, KeepsItsTargetWithinBoundsWhateverTheWheel)
{
    struct Turn {
        float wheel;
        float target;
    };
    // Rows build on each other. A wheel unit takes 3 off the target, which is held within 4.5 to
    // 8: 8 - 0.5 * 3 = 6.5, and later 5 - 0.3 * 3 = 4.1 becomes 4.5.
    const Turn turns[] = {{0.0f, 8.0f},    {0.5f, 6.5f}, {10.0f, 4.5f}, {-0.25f, 5.25f},
                          {-100.0f, 8.0f}, {1.0f, 5.0f}, {0.3f, 4.5f},  {0.0f, 4.5f}};
    DecorWorld world;
    world.LoadObjects(CameraScene({{"cam", "Main Camera"}}));
    const auto& zoom = world.ComponentOf<cameraZoomController>("Zoomer");
    const auto& camera = world.ComponentOf<engine::Camera>("Main Camera");

    float size = 10.0f;
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.wheel);
        engine::InputFrame input;
        input.scroll = turn.wheel;
        world.engine.SetInput(input);
        world.Frames(1);
        EXPECT_FLOAT_EQ(zoom.targetZoom, turn.target);
        // The first step goes from 10 towards 8 and gives about 9.33.
        size += (turn.target - size) * (10.0f / 30.0f); // a third of the way at 30 fps
        EXPECT_NEAR(camera.orthographicSize, size, 1e-4f);
    }
}

} // namespace
} // namespace zorvane::testing
