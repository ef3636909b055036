#include "zorvane/themes/ThemeController.hpp"

#include "support/ThemeTable.hpp"
#include "zorvane/media/AssetLoader.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zorvane {
namespace {

using testing::EditSceneRun;
using Names = std::vector<std::string>;

struct RouteCase {
    const char* label;
    std::optional<std::string> name; // transitionThemeName; no value: the key is absent
    Names opened;
};

// Names match exactly: no prefixes, no case folding, no trimming; anything else opens Lovely Rain,
// and an absent name opens nothing. (Every host name of the table opens its own theme: see the
// themes' table in ParticlesThemeController_test.)
TEST(ThemeRouting, OpensTheNamedThemeOrLovelyRain)
{
    const RouteCase cases[] = {
        {"Baby", "Baby", {"Baby"}},
        {"Baby Balloons", "Baby Balloons", {"BabyBalloons"}},
        {"lower case", "love", {"LovelyRain"}},
        {"trailing blank", "Love ", {"LovelyRain"}},
        {"empty", "", {"LovelyRain"}},
        {"unknown", "Diwali", {"LovelyRain"}},
        {"absent", std::nullopt, {}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto run = c.name ? EditSceneRun({{"transitionThemeName", *c.name}}) : EditSceneRun({});
        EXPECT_EQ(run.log.Only({"theme controller type inApp"}).size(), 1u);
        EXPECT_EQ(testing::OpenThemes(run).first, c.opened);
        EXPECT_EQ(ThemeController::Instance->themeName, c.name.value_or(""));
    }
}

// Any type but exactly "inApp" is a bundle: its reference goes to the loader, which starts the
// download, and no particle theme opens; the theme name is not read.
TEST(ThemeRouting, HandsABundleThemeToTheLoader)
{
    for (const char* type : {"InApp", "bundle"}) {
        SCOPED_TRACE(type);
        EditSceneRun run({{"themeType", type},
                          {"transitionThemeName", "Eid"},
                          {"bundleUrl", "file:///no/such/theme.zip"},
                          {"prefabName", "Roses"},
                          {"bundleVer", 7}});
        EXPECT_EQ(run.log.Only({std::string("theme controller type ") + type}).size(), 1u);
        const AssetLoader& loader = *AssetLoader::Instance;
        EXPECT_EQ(loader.bundleUrl, "file:///no/such/theme.zip");
        EXPECT_EQ(loader.prefabName, "Roses");
        EXPECT_EQ(loader.bundleVersion, 7);
        EXPECT_EQ(run.Get<engine::Label>("StatusUI/Status").text, "Downloading .... ") << "the download started";
        EXPECT_EQ(testing::OpenThemes(run).first, Names{});
        EXPECT_EQ(ThemeController::Instance->themeName, "");
        EXPECT_EQ(ThemeController::Instance->themeType, type);
    }
}

} // namespace
} // namespace zorvane
