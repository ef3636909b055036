#include "app/EffectsSheet.hpp"

#include "app/Headless.hpp"
#include "app/MakeCommand.hpp"

#include "platform/image/ImageLoader.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zorvane::app {
namespace {

TEST(EffectsSheet, DrawsTwentyLabelledTilesOrSaysWhyNot)
{
    testing::LogCapture quiet;
    const std::string dir = testing::TempFolder("sheet");
    std::string error;
    EXPECT_FALSE(WriteEffectsSheet(DefaultAssetDirectory(), dir + "/absent.png", dir + "/sheet.png", error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;

    const std::string photo = dir + "/photo.png";
    ASSERT_TRUE(testing::WritePng(photo, 90, 160, [](int x, int y) {
        return testing::Rgba{uint8_t(x * 2), uint8_t(y), 128, 255};
    }));
    EXPECT_FALSE(WriteEffectsSheet(dir + "/no-assets", photo, dir + "/sheet.png", error));
    EXPECT_NE(error.find("no effect options"), std::string::npos) << error;
    ASSERT_TRUE(WriteEffectsSheet(DefaultAssetDirectory(), photo, dir + "/sheet.png", error)) << error;
    const auto sheet = platform::LoadImageFile(dir + "/sheet.png", 0);
    ASSERT_TRUE(sheet.image) << sheet.error;
    EXPECT_EQ(sheet.image->width, 5 * 240);
    EXPECT_GE(sheet.image->height, 4 * 427);
}

// The mean difference of two tiles of a sheet, 0..255 per channel.
double TileDifference(const platform::RgbaImage& sheet, size_t a, size_t b)
{
    constexpr int kWidth = 240, kHeight = 427, kColumns = 5;
    double sum = 0.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](size_t tile) {
                    const size_t px = tile % kColumns * kWidth + x, py = tile / kColumns * kHeight + y;
                    return sheet.pixels[(py * sheet.width + px) * 4 + c];
                };
                sum += std::abs(at(a) - at(b));
            }
    return sum / (kWidth * kHeight * 3.0);
}

// A flower on a green field, as a phone photo would show one: the grass effect's sway must be
// plain to see on it, not a shade away from no effect.
TEST(EffectsSheet, ShowsTheGrassSwayingAwayFromNoEffect)
{
    testing::LogCapture quiet;
    const std::string dir = testing::TempFolder("sheet_grass");
    const std::string photo = dir + "/flower.png";
    ASSERT_TRUE(testing::WritePng(photo, 360, 640, [](int x, int y) {
        const double dx = x - 180.0, dy = y - 150.0;
        if (dx * dx + dy * dy < 70.0 * 70.0) return testing::Rgba{220, 40, 110, 255};
        if (std::abs(dx) < 4.0 && dy > 0.0) return testing::Rgba{30, 120, 40, 255};
        return testing::Rgba{uint8_t(140 - y / 8), uint8_t(210 - y / 6), 110, 255};
    }));
    std::string error;
    ASSERT_TRUE(WriteEffectsSheet(DefaultAssetDirectory(), photo, dir + "/sheet.png", error)) << error;
    const auto sheet = platform::LoadImageFile(dir + "/sheet.png", 0);
    ASSERT_TRUE(sheet.image) << sheet.error;
    const std::vector<std::string> labels = EffectLabels(DefaultAssetDirectory());
    const auto none = std::find(labels.begin(), labels.end(), "None"),
               grass = std::find(labels.begin(), labels.end(), "Grass");
    ASSERT_NE(none, labels.end());
    ASSERT_NE(grass, labels.end());
    const double difference = TileDifference(*sheet.image, static_cast<size_t>(none - labels.begin()),
                                             static_cast<size_t>(grass - labels.begin()));
    // A mean over the whole tile, most of which the sway leaves alone: the petals' edges move. At
    // half today's bend it was 1.5, a shade away from no effect.
    EXPECT_GT(difference, 1.9);
}

} // namespace
} // namespace zorvane::app
