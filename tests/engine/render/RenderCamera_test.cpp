/*
 * Checks which camera is picked as the main one, and that rendering through a camera gives an
 * image of the requested size.
 */
#include "engine/render/RenderCamera.hpp"
#include "engine/render/RenderWorld.hpp"

#include <gtest/gtest.h>

namespace zorvane::engine {
namespace {

class RenderCameraTest : public testing::RenderWorld {};

TEST_F(RenderCameraTest, FindsTheMainCameraOnAnActiveObject)
{
    world.engine.Wake(scene);
    EXPECT_EQ(FindMainCamera(world.engine), camera);
    auto& main = Add("Main").AddComponent<Camera>();
    main.isMain = true;
    EXPECT_EQ(FindMainCamera(world.engine), &main);
    main.Owner().SetActive(false);
    // With the flagged camera inactive, the search falls back to an enabled camera without the
    // flag.
    EXPECT_EQ(FindMainCamera(world.engine), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(world.engine), nullptr);
}

TEST_F(RenderCameraTest, RendersAFrameOfTheAskedSizeWithStraightAlpha)
{
    camera->backgroundColor = {1.0f, 0.5f, 0.0f, 0.5f};
    world.engine.Wake(scene);
    const platform::RgbaImage image = RenderCamera(world.engine, *camera, 6, 4);
    ASSERT_EQ(image.width, 6);
    ASSERT_EQ(image.height, 4);
    // The last pixel of the 6x4 image. Colour is not multiplied by alpha: premultiplied, it would
    // read about 128, 64, 0, 128.
    EXPECT_EQ(testing::At(image, 5, 3), (testing::Pixel{255, 128, 0, 128}));
}

} // namespace
} // namespace zorvane::engine
