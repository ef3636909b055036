/*
 * Checks how LoadSpriteAsset turns a folder, a name and an optional output scale into a sprite:
 * which names it refuses, when two calls share one sprite, and what size the texture gets. Sharing
 * is tested by comparing pointers, not contents. The refusal and PNG tests work in temporary
 * folders, the SVG tests on the art in ZORVANE_ASSET_DIR. SVG art gains texels with the scale
 * while PNG files keep theirs, and pixelsPerUnit ties both to a size in world units.
 */
#include "engine/render/SpriteAssets.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace zorvane::engine {
namespace {

TEST(SpriteAssets, RefusesNamesAndFilesItCannotUseAndSaysSoOnce)
{
    const std::string dir = testing::TempFolder("sprite_assets_bad");
    // Two names with no file behind them, three that lead out of the folder, and two with a bad
    // size suffix: "@64" gives no height and "@0x10" a zero width.
    const char* names[] = {"sprites/missing.svg",   "sprites/missing.png",      "../outside.svg",
                           "/etc/badge.svg",        "sprites/a/../../../x.svg", "sprites/badge.svg@64",
                           "sprites/badge.svg@0x10"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        testing::LogCapture log;
        EXPECT_EQ(LoadSpriteAsset(dir, name), nullptr);
        EXPECT_EQ(LoadSpriteAsset(dir, name), nullptr);
        // The capture starts afresh for each name, so one line after two loads means the second
        // refusal was silent. It is an ASSERT because the next check indexes the first line.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    }
}

TEST(SpriteAssets, LoadsEachSvgOfTheAssetFolderOnceAtItsOwnOrAGivenSize)
{
    const std::string dir = ZORVANE_ASSET_DIR;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/sprites")) {
        if (entry.path().extension() != ".svg") continue;
        const std::string name = "sprites/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        const SpritePtr sprite = LoadSpriteAsset(dir, name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(LoadSpriteAsset(dir, name), sprite);
        EXPECT_GE(sprite->texture->width, 64);
        EXPECT_EQ(sprite->rect.width, static_cast<float>(sprite->texture->width));
        EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
        int opaque = 0;
        const std::vector<uint8_t>& pixels = sprite->texture->Pixels();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(sprite->texture->width) * sprite->texture->height * 4);
        // Starts at 3 and steps by 4 to visit just the alpha byte of each texel; the comparison
        // adds 0 or 1.
        for (size_t i = 3; i < pixels.size(); i += 4) opaque += pixels[i] > 200;
        EXPECT_GT(opaque, 0);
        const SpritePtr small = LoadSpriteAsset(dir, name + "@48x32");
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->texture->width, 48);
        EXPECT_EQ(small->texture->height, 32);
        EXPECT_EQ(small->texture->Pixels().size(), 48u * 32u * 4u);
        ++count;
    }
    // Without this a folder holding no SVG files would pass with nothing checked.
    EXPECT_GE(count, 3);
}

TEST(SpriteAssets, LoadsPngFilesThroughTheImageLoader)
{
    const std::string dir = testing::TempFolder("sprite_assets_png");
    std::filesystem::create_directories(dir + "/sprites");
    // Red grows by 40 a column, so column 5 of the first row holds 5 * 40 = 200, found at byte 5 *
    // 4.
    ASSERT_TRUE(testing::WritePng(dir + "/sprites/dot.png", 6, 4, [](int x, int) {
        return testing::Rgba{static_cast<uint8_t>(x * 40), 0, 0, 255};
    }));
    const SpritePtr sprite = LoadSpriteAsset(dir, "sprites/dot.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture->width, 6);
    EXPECT_EQ(sprite->texture->height, 4);
    EXPECT_EQ(sprite->texture->rgba[5 * 4], 200);
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
    // A picture has the texels it has, at any output scale.
    const SpritePtr scaled = LoadSpriteAsset(dir, "sprites/dot.png", 1.5f);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->texture->width, 6);
    EXPECT_EQ(scaled->pixelsPerUnit, 100.0f);
}

TEST(SpriteAssets, VectorArtForALargerOutputHasMoreTexelsAndTheSameSize)
{
    const std::string dir = ZORVANE_ASSET_DIR;
    for (const char* name : {"sprites/heart.svg", "sprites/heart.svg@48x32"}) {
        SCOPED_TRACE(name);
        const SpritePtr base = LoadSpriteAsset(dir, name);
        const SpritePtr sharp = LoadSpriteAsset(dir, name, 1.5f);
        ASSERT_NE(base, nullptr);
        ASSERT_NE(sharp, nullptr);
        EXPECT_NE(sharp, base);
        // The second name asks for 48x32, which at scale 1.5 must give 72x48 texels.
        EXPECT_EQ(sharp->texture->width, std::lround(base->texture->width * 1.5));
        EXPECT_EQ(sharp->texture->height, std::lround(base->texture->height * 1.5));
        EXPECT_EQ(sharp->texture->Pixels().size(),
                  static_cast<size_t>(sharp->texture->width) * sharp->texture->height * 4);
        // In world units it is as large as before.
        EXPECT_FLOAT_EQ(sharp->rect.width / sharp->pixelsPerUnit, base->rect.width / base->pixelsPerUnit);
        // Sprites made for a scale are shared as well, apart from those of the base scale.
        EXPECT_EQ(LoadSpriteAsset(dir, name, 1.5f), sharp);
    }
}

} // namespace
} // namespace zorvane::engine
