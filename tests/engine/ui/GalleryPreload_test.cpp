/*
 * Tests how photo loads share a decode that was registered ahead of them. A preload belongs to a
 * path and a size; LoadGalleryTexture for the same pair hands out its texture, or its error when
 * decoding failed. The sharing lasts while the caller holds the handle from Register and the file
 * stays the same. After either ends, Find gives null and a load decodes for itself.
 */
#include "engine/ui/GalleryImage.hpp"

#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace zorvane::engine {
namespace {

class GalleryPreloads : public ::testing::Test {
protected:
    GalleryPreloads() : dir(testing::TempFolder("gallery_preload")), photo(dir + "/photo.jpg")
    {
        testing::WriteBytes(photo, testing::EncodeJpeg(testing::GradientImage(400, 300)));
    }
    // dir has to stay before photo: members are initialised in this order, and photo is built from
    // dir.
    std::string dir, photo;
};

TEST_F(GalleryPreloads, EveryLoadOfThePhotoAtItsSizeTakesTheOneDecode)
{
    const std::shared_ptr<GalleryPreload> preload = GalleryPreload::Register(photo, 200);
    std::vector<std::shared_ptr<const Texture>> loads(4);
    std::vector<std::thread> loaders;
    // Each thread writes to its own element of a vector that keeps its size, so no lock is needed;
    // the joins below make the results readable here.
    for (auto& load : loads) loaders.emplace_back([&] { load = LoadGalleryTexture(photo, 200); });
    for (std::thread& loader : loaders) loader.join();
    ASSERT_TRUE(preload->Done());
    for (const auto& load : loads) EXPECT_EQ(load, preload->Result().texture);
    ASSERT_TRUE(loads.front());
    // The size bounds the longer side: 400x300 at 200 gives 200x150.
    EXPECT_EQ(loads.front()->width, 200);
    EXPECT_EQ(loads.front()->height, 150);
    // Another size is decoded apart.
    const std::shared_ptr<const Texture> other = LoadGalleryTexture(photo, 100);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->width, 100);
    // The same photo registered twice is one decode.
    EXPECT_EQ(GalleryPreload::Register(photo, 200), preload);
}

TEST_F(GalleryPreloads, AChangedFileOrADroppedHandleIsDecodedAfresh)
{
    std::shared_ptr<GalleryPreload> preload = GalleryPreload::Register(photo, 200);
    const std::shared_ptr<const Texture> first = LoadGalleryTexture(photo, 200);
    ASSERT_EQ(first, preload->Result().texture);

    // Rewritten with another picture (a new file under the same name).
    const std::string replacement = dir + "/replacement.jpg";
    testing::WriteBytes(replacement, testing::EncodeJpeg(testing::GradientImage(300, 400)));
    // The rename puts the new file in place of the old in one step, so the path never names a
    // half-written photo.
    std::filesystem::rename(replacement, photo);
    const std::shared_ptr<const Texture> rewritten = LoadGalleryTexture(photo, 200);
    ASSERT_TRUE(rewritten);
    EXPECT_NE(rewritten, first);
    // The replacement is upright, 300x400, so its width at size 200 is 150; the old picture would
    // give 200.
    EXPECT_EQ(rewritten->width, 150);
    // The old handle is still held here, so it is the changed file alone that makes the preload
    // unfindable.
    EXPECT_EQ(GalleryPreload::Find(photo, 200), nullptr);

    preload = GalleryPreload::Register(photo, 200);
    EXPECT_EQ(LoadGalleryTexture(photo, 200), preload->Result().texture);
    // The handle was the last owner; nothing else keeps a preload alive.
    preload.reset();
    EXPECT_EQ(GalleryPreload::Find(photo, 200), nullptr);
}

TEST_F(GalleryPreloads, ALoadTakesThePreloadsErrorAsItsOwn)
{
    const std::string truncated = dir + "/truncated.jpg";
    const testing::Bytes jpeg = testing::EncodeJpeg(testing::GradientImage(400, 300));
    testing::WriteBytes(truncated, testing::Truncated(jpeg, jpeg.size() / 2));
    std::string direct;
    // Loaded before a preload exists, to get the message of a plain decode for comparison.
    ASSERT_EQ(LoadGalleryTexture(truncated, 200, direct), nullptr);
    ASSERT_FALSE(direct.empty());

    const std::shared_ptr<GalleryPreload> preload = GalleryPreload::Register(truncated, 200);
    std::string viaPreload;
    EXPECT_EQ(LoadGalleryTexture(truncated, 200, viaPreload), nullptr);
    EXPECT_EQ(viaPreload, direct);
    EXPECT_EQ(preload->Result().error, direct);
    EXPECT_FALSE(preload->Result().outOfMemory);
}

} // namespace
} // namespace zorvane::engine
