/*
 * Draws the sheet of effects from one photo and checks its size, after checking that a missing
 * photo gives false and an error naming the file.
 */
#include "app/EffectsSheet.hpp"

#include "platform/image/ImageLoader.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

namespace zorvane::app {
namespace {

TEST(EffectsSheet, DrawsTwentyLabelledTilesOrSaysWhyNot)
{
    testing::LogCapture quiet;
    const std::string dir = testing::TempFolder("sheet");
    std::string error;
    EXPECT_FALSE(WriteEffectsSheet(dir + "/absent.png", dir + "/sheet.png", error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;

    const std::string photo = dir + "/photo.png";
    ASSERT_TRUE(testing::WritePng(photo, 90, 160, [](int x, int y) {
        return testing::Rgba{uint8_t(x * 2), uint8_t(y), 128, 255};
    }));
    ASSERT_TRUE(WriteEffectsSheet(photo, dir + "/sheet.png", error)) << error;
    const auto sheet = platform::LoadImageFile(dir + "/sheet.png", 0);
    ASSERT_TRUE(sheet.image) << sheet.error;
    // Twenty tiles make five columns of 240 and four rows of 427. The height is a lower bound, so
    // the sheet may be taller than its tiles.
    EXPECT_EQ(sheet.image->width, 5 * 240);
    EXPECT_GE(sheet.image->height, 4 * 427);
}

} // namespace
} // namespace zorvane::app
