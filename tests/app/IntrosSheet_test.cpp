/*
 * Checks the five intros twice, first as prefabs read straight from the assets and then as columns
 * of a drawn contact sheet. The prefab test counts the text labels in each intro and expects a
 * silent log. The sheet test measures the written image for its size, the names above the columns
 * and the mean colours of the top row of tiles. Both go by the order of one list of names, so a
 * change of order there must be matched in the label counts and in the sheet.
 */
#include "app/IntrosSheet.hpp"

#include "app/Headless.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneReader.hpp"
#include "platform/image/ImageLoader.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zorvane::app {
namespace {

constexpr std::array<const char*, 5> kIntros{"ClassicTheme", "NeonHeartTheme", "TravelTheme", "ConfettiTheme",
                                             "FeatherTheme"};

// Each intro prefab reads without a complaint, and its labels are the ones the intro's text
// behaviours look for: two lines, one line (neon heart) or none (travel).
TEST(IntroPrefabs, ReadCleanlyWithTheirLabels)
{
    RegisterModuleTypes();
    const std::string assets = DefaultAssetDirectory();
    // Runs parallel to kIntros: entry i is the number of labels expected in intro i.
    const std::array<int, 5> lines{2, 1, 0, 2, 2};
    for (size_t i = 0; i < kIntros.size(); ++i) {
        SCOPED_TRACE(kIntros[i]);
        // A fresh capture for each intro, so that a complaint is reported under the prefab that
        // caused it.
        testing::LogCapture log;
        std::string error;
        const std::string name = kIntros[i];
        auto intro =
            engine::SceneReader::InstantiateFile(assets + "/intros/" + name + "/" + name + ".json", error, assets);
        ASSERT_NE(intro, nullptr) << error;
        // gtest evaluates the streamed part only on failure, so front() is not called on an empty
        // log.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        const engine::GameObject* holder = intro->Find("BG/TextAround");
        // An intro without the holder object counts as zero labels, which is what the travel intro
        // expects.
        const int found = holder ? (holder->Find("Text") ? 1 : 0) + (holder->Find("Text1") ? 1 : 0) : 0;
        EXPECT_EQ(found, lines[i]);
    }
}

// Two seconds in, the five intros look nothing alike: their tiles' mean colours lie apart.
TEST(IntrosSheet, DrawsFiveRecognisablyDifferentIntros)
{
    testing::LogCapture quiet;
    const std::string dir = testing::TempFolder("intros_sheet");
    std::string error;
    EXPECT_FALSE(WriteIntrosSheet(dir + "/no-assets", dir + "/sheet.png", error));
    EXPECT_NE(error.find("ClassicTheme"), std::string::npos) << error;

    ASSERT_TRUE(WriteIntrosSheet(DefaultAssetDirectory(), dir + "/sheet.png", error)) << error;
    const auto sheet = platform::LoadImageFile(dir + "/sheet.png", 0);
    ASSERT_TRUE(sheet.image) << sheet.error;
    ASSERT_EQ(sheet.image->width, 5 * 240);
    ASSERT_EQ(sheet.image->height, kIntrosSheetLabelHeight + 3 * 427);
    // Each column's name is written in the strip above it.
    for (int column = 0; column < 5; ++column) {
        int lit = 0;
        // Counts pixels whose red is above 128 within this column's 240-pixel share of the strip.
        for (int y = 0; y < kIntrosSheetLabelHeight; ++y)
            for (int x = column * 240; x < (column + 1) * 240; ++x)
                lit += sheet.image->pixels[(static_cast<size_t>(y) * sheet.image->width + x) * 4] > 128;
        EXPECT_GT(lit, 40) << "no name over " << kIntros[column];
    }
    // Each pixel adds its value divided by the 102,480 pixels of a tile, so the sums end up as
    // means from 0 to 255.
    std::array<std::array<double, 3>, 5> means{};
    for (int column = 0; column < 5; ++column)
        for (int y = kIntrosSheetLabelHeight; y < kIntrosSheetLabelHeight + 427; ++y)
            for (int x = column * 240; x < (column + 1) * 240; ++x)
                for (int c = 0; c < 3; ++c)
                    means[column][c] += sheet.image->pixels[(static_cast<size_t>(y) * sheet.image->width + x) * 4 + c] /
                                        (240.0 * 427.0);
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) {
            // Straight-line distance between two mean colours, over all ten pairs. Means that
            // differ by 10 in each channel lie about 17.3 apart and would count as too alike.
            const double distance =
                std::hypot(means[a][0] - means[b][0], means[a][1] - means[b][1], means[a][2] - means[b][2]);
            EXPECT_GT(distance, 20.0) << kIntros[a] << " and " << kIntros[b];
        }
}

} // namespace
} // namespace zorvane::app
