/*
 * Checks two ways a theme bundle enters the program: CheckBundleFile reading a zip by its path,
 * and a headless launch whose JSON names the same zip by address. The first test needs no engine
 * and judges the summary or error text handed back. The second starts Headless, lets it run and
 * then walks the scene objects, so one pass covers reading the address, unpacking into the cache
 * and placing the theme.
 */
#include "app/BundleCommand.hpp"

#include "app/Headless.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/ZipFixtures.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zorvane::app {
namespace {

const std::string kSample = std::string(ZORVANE_BINARY_DIR) + "/bundles/AutumnLeaves.zip";

TEST(BundleCommand, ChecksTheSampleAndSaysWhyOthersAreRefused)
{
    std::string summary, error;
    ASSERT_TRUE(CheckBundleFile(kSample, summary, error)) << error;
    EXPECT_NE(summary.find("theme bundle, format 1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("AutumnLeaves: AutumnLeaves/AutumnLeaves.json"), std::string::npos) << summary;

    const std::string bad = testing::TempFolder("bundle_command") + "/bad.zip";
    auto entries = testing::SampleBundleEntries();
    entries.push_back({"../../escape.json", "{}"});
    const auto bytes = testing::MakeZip(entries);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // check below reads the whole zip.
    std::ofstream(bad, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(CheckBundleFile(bad, summary, error));
    EXPECT_EQ(error, bad + ": refused: entry \"../../escape.json\" is not a plain relative path");
}

// A launch whose theme is the sample bundle at a file:// address places it as the caption target.
TEST(BundleLaunch, PlacesTheBundlesThemeUnderThePortion)
{
    const std::string dir = testing::TempFolder("bundle_launch");
    ::setenv("ZORVANE_BUNDLE_CACHE", (dir + "/cache").c_str(), 1);
    // The scheme is in capitals, so the launch also fails here if addresses are compared with
    // regard to letter case.
    std::ofstream(dir + "/launch.json") << R"({"themeType": "bundle", "profileName": "", "bundleUrl": "FILE://)"
                                        << kSample << R"(", "prefabName": "AutumnLeaves", "bundleVer": 3})";
    testing::LogCapture log;
    std::string error;
    HeadlessOptions options;
    options.launchPath = dir + "/launch.json";
    options.assetDirectory = DefaultAssetDirectory();
    auto run = Headless::Start(options, error);
    ASSERT_NE(run, nullptr) << error;
    run->RunSeconds(1.0);
    ::unsetenv("ZORVANE_BUNDLE_CACHE");
    const engine::GameObject* portion = run->Engine().FindActive("ThemePortion");
    ASSERT_NE(portion, nullptr);
    const engine::GameObject* theme = portion->Find("AutumnLeaves");
    ASSERT_NE(theme, nullptr) << "placed under ThemePortion";
    EXPECT_TRUE(theme->ActiveInHierarchy());
    EXPECT_NE(theme->Find("Text"), nullptr);
    EXPECT_TRUE(log.Contains("Find Text True"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/cache")) << "the unpacked bundle is cached";
}

} // namespace
} // namespace zorvane::app
