/*
 * Renders small frames through a camera whose viewport covers part of the screen, then reads
 * single pixels on both sides of each expected edge. Black marks the area outside the viewport and
 * the background colour marks cleared area inside it, so one pixel tells which side it is on.
 * Edges are half-open: the first pixel belongs to the viewport, the end pixel does not.
 */
#include "engine/render/RenderWorld.hpp"
#include "platform/raster/GoldenImage.hpp"

#include <gtest/gtest.h>

namespace zorvane::engine {
namespace {

using testing::At;
using testing::MakeSprite;
using testing::Pixel;

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kBackground{20, 24, 40, 255};

class CameraViewport : public testing::RenderWorld {
protected:
    // A world sprite bigger than the view and a canvas image the size of the canvas, both
    // of which must stop at the viewport's edge.
    void Fill()
    {
        // At 5 pixels per unit the 30-pixel sprite is 6 units wide, and the turn gives it slanted
        // edges that cross the viewport's border.
        auto& sprite = Add("Sprite", nullptr, {0.6f, 0, 0}).AddComponent<SpriteRenderer>();
        sprite.sprite = MakeSprite(30, 30, 5.0f);
        sprite.Owner().SetLocalRotation(Quat::FromEulerZ(10.0f));
        auto& frame = Add("Frame", &AddCanvas({90, 120}, 1)).AddComponent<Image>();
        frame.size = {80, 110};
        frame.color = {1, 1, 1, 0.25f};
    }
};

TEST_F(CameraViewport, LeavesBlackBandsAboveAndBelowANarrowViewport)
{
    // On 160 rows, 0.125 starts the viewport at row 20 and 0.75 makes it 120 rows high, so it ends
    // before row 140.
    camera->rect = {0.0f, 0.125f, 1.0f, 0.75f};
    Fill();
    const platform::RgbaImage frame = Render(90, 160);
    for (int x = 0; x < 90; ++x) {
        SCOPED_TRACE(x);
        for (int y = 0; y < 20; ++y) ASSERT_EQ(At(frame, x, y), kBlack);
        for (int y = 140; y < 160; ++y) ASSERT_EQ(At(frame, x, y), kBlack);
        EXPECT_NE(At(frame, x, 20), kBlack);
        EXPECT_NE(At(frame, x, 139), kBlack);
    }
    EXPECT_TRUE(testing::MatchesGolden(frame, "letterboxed_camera"));
}

TEST_F(CameraViewport, LeavesBandsBesideAWideViewportAndScalesTheWorldToItsHeight)
{
    camera->rect = {0.25f, 0.0f, 0.5f, 1.0f};
    // Half the view's height is 1 unit, so 40 rows show 2 units at 20 pixels each. The marker
    // covers 20 pixels around the centre (40, 20): columns 30 to 49 and rows 10 to 29.
    camera->orthographicSize = 1.0f;
    auto& marker = Add("Marker").AddComponent<SpriteRenderer>();
    marker.sprite = MakeSprite(2, 2, 2.0f, &kBlack); // one unit: half the view's height
    marker.color = Color::White();
    const platform::RgbaImage frame = Render(80, 40);
    EXPECT_EQ(At(frame, 19, 20), kBlack);
    EXPECT_EQ(At(frame, 20, 5), kBackground);
    EXPECT_EQ(At(frame, 59, 5), kBackground);
    EXPECT_EQ(At(frame, 60, 20), kBlack);
    EXPECT_EQ(At(frame, 40, 20), kBlack); // the marker
    EXPECT_EQ(At(frame, 40, 9), kBackground);
    EXPECT_EQ(At(frame, 40, 10), kBlack);
    EXPECT_EQ(At(frame, 29, 20), kBackground);
    EXPECT_EQ(At(frame, 30, 20), kBlack);
}

// The rect's y counts from the bottom of the screen, as viewport rectangles do.
TEST_F(CameraViewport, CountsTheViewportRectangleFromTheBottom)
{
    camera->rect = {0.25f, 0.5f, 0.5f, 0.5f};
    // The upper half of the screen has y from 0.5 to 1, which becomes rows 0 to 20 in an image
    // counted from the top.
    EXPECT_EQ(ViewportPixels(*camera, 40, 40), (platform::IntRect{10, 0, 30, 20}));
    const platform::RgbaImage frame = Render(40, 40);
    EXPECT_EQ(At(frame, 20, 10), kBackground);
    EXPECT_EQ(At(frame, 20, 30), kBlack);
    EXPECT_EQ(At(frame, 5, 10), kBlack);
}

TEST_F(CameraViewport, KeepsThePreviousPictureWhenTheCameraDoesNotClear)
{
    camera->clearFlags = CameraClear::Nothing;
    // The test fills its own frame with green and calls the renderer directly, so there is an
    // earlier picture to keep. The scene holds no drawn object that could cover it.
    platform::FrameBuffer frame(8, 8);
    frame.Clear({0.0f, 1.0f, 0.0f, 1.0f});
    world.engine.Wake(scene);
    renderer.Render(world.engine, *camera, frame);
    EXPECT_EQ(At(frame.ToImage(), 4, 4), (Pixel{0, 255, 0, 255}));
}

} // namespace
} // namespace zorvane::engine
