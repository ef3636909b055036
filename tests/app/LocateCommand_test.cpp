#include "app/LocateCommand.hpp"

#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zorvane::app {
namespace {

// The save button's place, as a test's click aims at it: inside the 720x1280 screen's bottom bar;
// a path that is not on the screen is named and fails the command, the others still print.
TEST(LocateCommand, PrintsWhereWidgetsAreAndNamesThoseNotShown)
{
    const std::string dir = testing::TempFolder("locate");
    std::ofstream(dir + "/launch.json") << R"({"themeType": "inApp", "profileName": "T"})";
    LocateOptions options;
    options.run.launchPath = dir + "/launch.json";
    options.run.assetDirectory = ZORVANE_ASSET_DIR;
    options.atSeconds = 1.0;
    options.paths = {"BottomUI/SaveButton", "BottomUI/NoSuchButton"};
    testing::LogCapture quiet;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = RunLocate(options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("BottomUI/NoSuchButton is not shown on the screen"), std::string::npos) << err;
    std::istringstream line(out);
    std::string path;
    float x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(line >> path >> x >> y >> width >> height) << out;
    EXPECT_EQ(path, "BottomUI/SaveButton");
    EXPECT_GT(x, 360.0f); // the last button of the bar, on the right
    EXPECT_LT(x, 720.0f);
    EXPECT_GT(y, 1100.0f);
    EXPECT_LT(y, 1280.0f);
    EXPECT_GT(width, 20.0f);
    EXPECT_GT(height, 20.0f);
}

TEST(LocateCommand, FailsWhenTheLaunchFileCannotBeRead)
{
    LocateOptions options;
    options.run.launchPath = testing::TempFolder("locate_missing") + "/none.json";
    options.run.assetDirectory = ZORVANE_ASSET_DIR;
    options.paths = {"BottomUI/SaveButton"};
    testing::LogCapture quiet;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunLocate(options), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("none.json"), std::string::npos);
}

} // namespace
} // namespace zorvane::app
