/*
 * Drives PreviewScreens through its stages and checks both its reported state and the pixels it
 * draws into a 720 by 1280 frame. Progress goes in through ShowSaving, ShowShared then puts the
 * share screen up, and Close takes it down. DrawOver paints on top of whatever the frame already
 * holds, so the tests clear it to a known colour first.
 */
#include "app/PreviewScreens.hpp"

#include <gtest/gtest.h>

namespace zorvane::app {
namespace {

using Action = PreviewScreens::Action;

// True for a strong yellow; the black and the white the frames are cleared to both fail it, white
// because its blue is 255.
bool IsAccent(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 150 && p[2] < 120;
}

// The recording's bar fills as far as the recording has got, and says where it is.
TEST(PreviewScreens, FillTheRecordingsBarAsFarAsItHasGot)
{
    // With recording false, the count tells the stages apart: 0 of 300 is Preparing, 330 of 300 is
    // Finishing, its fraction held at 1.0.
    const struct {
        int64_t done, total;
        bool recording;
        PreviewScreens::Stage stage;
        double fraction;
    } cases[] = {
        {0, 300, false, PreviewScreens::Stage::Preparing, 0.0},
        {75, 300, true, PreviewScreens::Stage::Recording, 0.25},
        {150, 300, true, PreviewScreens::Stage::Recording, 0.5},
        {330, 300, false, PreviewScreens::Stage::Finishing, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        PreviewScreens screens(720, 1280);
        screens.ShowSaving(c.done, c.total, c.recording);
        EXPECT_EQ(screens.CurrentStage(), c.stage);
        platform::FrameBuffer frame(720, 1280);
        frame.Clear({0.0f, 0.0f, 0.0f, 1.0f});
        screens.DrawOver(frame);
        const PreviewScreens::Box bar = screens.Bar();
        int filled = 0;
        // Four bytes a pixel, along the one row at bar.y; 75 of 300 must colour a quarter of
        // bar.width, within 3 pixels.
        for (int x = 0; x < 720; ++x) filled += IsAccent(frame.Row(static_cast<int>(bar.y)) + 4 * x);
        EXPECT_NEAR(filled, c.fraction * bar.width, 3.0);
        EXPECT_FALSE(screens.TakesInput()) << "the editing screen under it still hears the back key";
    }
}

// Once the video is handed over the share screen covers the editing screen, takes the pointer and
// answers on its two buttons only.
TEST(PreviewScreens, CoverTheEditingScreenWithTheShareScreenAndAnswerOnItsButtons)
{
    PreviewScreens screens(720, 1280);
    EXPECT_EQ(screens.ActionAt(360, 700), Action::None) << "no share screen yet";
    screens.ShowSaving(300, 300, false);
    screens.ShowShared("/videos/ZR_2027.mp4");
    EXPECT_TRUE(screens.TakesInput());
    EXPECT_EQ(screens.SharedPath(), "/videos/ZR_2027.mp4");
    const PreviewScreens::Box back = screens.BackButton(), folder = screens.FolderButton();
    EXPECT_EQ(screens.ActionAt(back.x, back.y), Action::BackToEditing);
    // Box x and y are the centre, so this point lies 4 pixels inside the button's left edge.
    EXPECT_EQ(screens.ActionAt(folder.x - folder.width / 2 + 4, folder.y), Action::ShowFolder);
    // A full height from the centre is half a height outside the button.
    EXPECT_EQ(screens.ActionAt(back.x, back.y - back.height), Action::None);
    screens.ShowSaving(10, 300, true); // a late progress report does not take the screen back
    EXPECT_EQ(screens.CurrentStage(), PreviewScreens::Stage::Shared);

    platform::FrameBuffer frame(720, 1280);
    frame.Clear({1.0f, 1.0f, 1.0f, 1.0f});
    screens.DrawOver(frame);
    for (const int y : {5, 400, 1275}) {
        const uint8_t* p = frame.Row(y) + 4 * 5;
        EXPECT_TRUE(p[0] < 30 && p[1] < 30 && p[2] < 40 && p[3] == 255) << "the white below shows through at " << y;
    }
    EXPECT_TRUE(IsAccent(frame.Row(static_cast<int>(back.y - back.height / 2 + 4)) + 4 * static_cast<int>(back.x)));

    // The point that gave BackToEditing must give None once closed.
    screens.Close();
    EXPECT_FALSE(screens.TakesInput());
    EXPECT_EQ(screens.ActionAt(back.x, back.y), Action::None);
}

} // namespace
} // namespace zorvane::app
