#include "zorvane/media/AssetLoader.hpp"

#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "support/ZipFixtures.hpp"
#include "zorvane/media/AssetBundleManager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace zorvane {
namespace {

class AssetLoaderTest : public ::testing::Test {
protected:
    AssetLoaderTest()
    {
        ::setenv("ZORVANE_BUNDLE_CACHE", (zorvane::testing::TempFolder("asset_loader") + "/cache").c_str(), 1);
        // Entries left by an earlier test in the same process would otherwise look like bundles
        // already downloaded, and a load of a known key unloads instead of placing.
        AssetBundleManager::dictAssetBundleRefs.clear();
        const auto bytes = zorvane::testing::MakeZip(zorvane::testing::SampleBundleEntries());
        bundlePath = zorvane::testing::TempFolder("asset_loader_file") + "/theme.zip";
        // The stream is a temporary that closes at the end of this statement, so the zip is
        // complete on disk before a load reads it.
        std::ofstream(bundlePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        world.Load(R"({"name": "EditScene", "objects": [
            {"name": "AssetLoader", "components": [{"type": "AssetLoader",
                "fields": {"infoText": "ThemeUI/Status", "canvas": "ThemeUI"}}]},
            {"name": "ThemeUI", "children": [{"name": "ThemePortion"},
                {"name": "Status", "components": [{"type": "Label"}]}]}]})");
        // Read only after the scene is loaded, because the scene holds the component that Instance
        // points to.
        loader = AssetLoader::Instance;
    }
    ~AssetLoaderTest() override { ::unsetenv("ZORVANE_BUNDLE_CACHE"); }

    void Load(const std::string& url, int version, const std::string& name = "Sample")
    {
        loader->bundleUrl = url;
        loader->bundleVersion = version;
        loader->prefabName = name;
        loader->DownloadAsset();
        // The download runs as an engine routine, so its results show only once frames have
        // passed.
        world.Frames(4);
    }
    [[nodiscard]] std::string Status() const { return loader->infoText->text; }
    [[nodiscard]] int Placed() { return world.Object("ThemeUI/ThemePortion").ChildCount(); }

    zorvane::testing::LogCapture log;
    zorvane::testing::World world;
    AssetLoader* loader = nullptr;
    std::string bundlePath;
};

TEST_F(AssetLoaderTest, AFailedDownloadSaysSoAndPlacesNothing)
{
    Load("file://" + bundlePath + ".absent", 2);
    EXPECT_EQ(Status(), "Download error please retry");
    const std::string url = "file://" + bundlePath + ".absent";
    EXPECT_TRUE(log.Contains("Error : " + url + ": no such file"));
    // One failure is logged twice: by the loader itself, and by the engine when the exception
    // leaves the routine.
    EXPECT_TRUE(log.Contains("Engine: routine on 'AssetLoader' threw: WWW download:" + url + ": no such file"));
    EXPECT_EQ(AssetBundleManager::dictAssetBundleRefs.count(AssetBundleManager::KeyOf(url, 2)), 0u);
    EXPECT_EQ(Placed(), 0);
}

TEST_F(AssetLoaderTest, PlacesTheNamedObjectUnderThePortionAndUnloadsTheBundle)
{
    Load("file://" + bundlePath, 0);
    EXPECT_EQ(Status(), "Download Success.... ");
    EXPECT_TRUE(log.Contains("Canvas Before 2"));
    ASSERT_EQ(Placed(), 1);
    engine::GameObject* placed = loader->theme.Get();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Parent(), &world.Object("ThemeUI/ThemePortion"));
    EXPECT_TRUE(placed->ActiveInHierarchy());
    EXPECT_NE(placed->Find("Dot"), nullptr);
    // Version 0 is used as it is; the entry stays with its bundle unloaded.
    ASSERT_EQ(AssetBundleManager::dictAssetBundleRefs.count("file://" + bundlePath + "0"), 1u);
    // The count asserted above keeps this from dereferencing null, which is what getAssetBundle
    // gives for a key that is not in the table.
    EXPECT_EQ(AssetBundleManager::getAssetBundle("file://" + bundlePath, 0)->IsLoaded(), false);
}

TEST_F(AssetLoaderTest, ASecondLoadOfTheSameKeyUnloadsItAndPlacesNoSecondCopy)
{
    Load("file://" + bundlePath, 1);
    ASSERT_EQ(Placed(), 1);
    // The first load left its entry in the table. The second finds it, removes it and ends with
    // the status that has 11 at its end, so the count under the portion stays 1.
    Load("file://" + bundlePath, 1);
    EXPECT_TRUE(log.Contains("This is Just Test that how we can unload asset which is in cache"));
    EXPECT_EQ(Status(), "Download error please retry11");
    EXPECT_EQ(AssetBundleManager::dictAssetBundleRefs.size(), 0u);
    EXPECT_EQ(Placed(), 1);
}

TEST_F(AssetLoaderTest, AnObjectTheBundleDoesNotHoldIsAnError)
{
    // The download itself succeeds here and the lookup by name fails. The status text is the same
    // as for a failed download, so only the log tells the two apart.
    Load("file://" + bundlePath, 4, "Elsewhere");
    EXPECT_EQ(Status(), "Download error please retry");
    EXPECT_TRUE(log.Contains("Error : the bundle holds no object named \"Elsewhere\""));
    EXPECT_EQ(Placed(), 0);
}

TEST(AssetBundleManager, KeysJoinAddressAndVersionWithoutASeparator)
{
    // Both sides join to "A12", so different pairs of address and version can share one key.
    EXPECT_EQ(AssetBundleManager::KeyOf("A", 12), AssetBundleManager::KeyOf("A1", 2));
    EXPECT_EQ(AssetBundleManager::KeyOf("https://x/t.zip", 0), "https://x/t.zip0");
    EXPECT_EQ(AssetBundleManager::getAssetBundle("never", 1), nullptr);
}

} // namespace
} // namespace zorvane
