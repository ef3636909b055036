/*
 * Checks which launch JSON is accepted and what the caller is told when it is not. Parse takes
 * JSON that is already parsed plus a label, while Read takes a path. Both give a result that tests
 * false on failure and fill the caller's error string, which then starts with "launch file" and
 * that label or path. Whole messages are compared, so a change of wording in the parser has to be
 * made here too.
 */
#include "zorvane/launch/LaunchFile.hpp"

#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace zorvane {
namespace {

// The name becomes part of the generated test's name, so it must be unique and hold only letters
// and digits. The json text must be well formed, or nlohmann's parse throws before LaunchFile sees
// it.
struct BadLaunch {
    const char* name;
    const char* json;
    const char* error;
};

class LaunchFileRejects : public ::testing::TestWithParam<BadLaunch> {};

TEST_P(LaunchFileRejects, WithAnErrorNamingTheFileAndKey)
{
    std::string error;
    // The label is only text for the message; no file called l.json is needed.
    EXPECT_FALSE(LaunchFile::Parse(nlohmann::json::parse(GetParam().json), "l.json", error));
    EXPECT_EQ(error, GetParam().error);
}

// Apart from the top-level array, each row breaks one rule and is otherwise complete, so the
// expected message doesn't depend on the order of the checks. For example, 3000000000 is a whole
// number but lies above 2147483647, the largest 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchFileRejects,
    ::testing::Values(
        BadLaunch{"NotAnObject", R"([1, 2])", "launch file l.json: expected a JSON object of launch keys"},
        BadLaunch{"HeightAsText", R"({"themeType": "inApp", "profileName": "", "height": "1280"})",
                  "launch file l.json: key \"height\" must be a 32-bit integer"},
        BadLaunch{"BundleVerOver32Bits", R"({"themeType": "inApp", "profileName": "", "bundleVer": 3000000000})",
                  "launch file l.json: key \"bundleVer\" must be a 32-bit integer"},
        BadLaunch{"ThemeTypeNotText", R"({"themeType": 1, "profileName": ""})",
                  "launch file l.json: key \"themeType\" must be a text"},
        BadLaunch{"NoThemeType", R"({"profileName": ""})", "launch file l.json: key \"themeType\" is required"},
        BadLaunch{"NoProfileName", R"({"themeType": "inApp"})", "launch file l.json: key \"profileName\" is required"},
        BadLaunch{"PhotoCutsNotARhythm", R"({"themeType": "inApp", "profileName": "", "photoCuts": "beats:0"})",
                  "launch file l.json: key \"photoCuts\" must be \"fixed\", \"beats\" or \"beats:N\" (N from 1 "
                  "to 64)"},
        BadLaunch{"PhotoCutsNotText", R"({"themeType": "inApp", "profileName": "", "photoCuts": 8})",
                  "launch file l.json: key \"photoCuts\" must be a text"},
        BadLaunch{"MisspelledKey", R"({"themeType": "inApp", "profileName": "", "audiopath": "x"})",
                  "launch file l.json: unknown key \"audiopath\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchFile, ReportsMissingAndNonJsonFiles)
{
    const std::string dir = testing::TempFolder("launch");
    // The temporary stream closes at the end of this statement, so the text is on disk before Read
    // opens it. It is 14 characters long, which is why the error below points at column 15.
    std::ofstream(dir + "/bad.json") << "{\"themeType\": ";
    std::string error;
    EXPECT_FALSE(LaunchFile::Read(dir + "/absent.json", error));
    EXPECT_EQ(error, "launch file " + dir + "/absent.json: cannot be opened: No such file or directory");
    EXPECT_FALSE(LaunchFile::Read(dir + "/bad.json", error));
    EXPECT_EQ(error, "launch file " + dir +
                         "/bad.json:1:15: syntax error while parsing value - unexpected end of input; "
                         "expected '[', '{', or a literal");
}

TEST(LaunchFile, AnswersAsAnExtrasBundle)
{
    std::string error;
    auto launch = LaunchFile::Parse(
        nlohmann::json::parse(R"({"themeType": "inApp", "profileName": "", "width": 720, "bundleVer": -3})"), "l",
        error);
    ASSERT_TRUE(launch) << error;
    EXPECT_EQ(launch->getString("themeType"), "inApp");
    EXPECT_EQ(launch->getString("profileName"), "");
    // A key that is absent gives no text at all, unlike the empty but present profileName above.
    EXPECT_FALSE(launch->getString("audioPath"));
    EXPECT_EQ(launch->getInt("width"), 720);
    EXPECT_EQ(launch->getInt("bundleVer"), -3);
    // An absent number reads as 0, so getInt alone can't tell it from a stored 0.
    EXPECT_EQ(launch->getInt("height"), 0);
}

} // namespace
} // namespace zorvane
