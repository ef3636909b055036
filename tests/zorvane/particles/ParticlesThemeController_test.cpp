/*
 * Opens, closes and reopens the particle themes of the edit scene and checks which are open, what
 * gets logged and where the caption target points. An EditSceneRun starts the scene with the
 * host's parameters; clicks, direct opener calls and openers invoked by name then act on it, and
 * OpenThemes and OpenerLines read back the result. The row tests repeat this over kThemeCases, so
 * a theme added to that table is covered without new code. The controllers are reached through
 * static Instance pointers, so a run has to be built before they are used.
 */
#include "zorvane/particles/ParticlesThemeController.hpp"

#include "engine/core/Registry.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "support/ThemeTable.hpp"
#include "zorvane/beat/AudioSyncScale.hpp"
#include "zorvane/decor/BackForthMove.hpp"
#include "zorvane/decor/Blink.hpp"
#include "zorvane/decor/Pendulum.hpp"
#include "zorvane/decor/RotateImage.hpp"
#include "zorvane/decor/ZoomInZoomOut.hpp"
#include "zorvane/particles/ParticleSpeedController.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticleTextController.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using testing::EditSceneRun;
using testing::kThemeCases;
using testing::OpenerLines;
using testing::OpenThemes;
using testing::ThemeCase;
using Names = std::vector<std::string>;

// Prefix for the panel's tab and button paths; it is a plain C string, so it is wrapped in
// std::string before anything is appended with +.
constexpr const char* kPanel = "ThemePanelUI/ThemePanel";

// Adds the components on the object itself to those of its children, level by level: one on the
// root and one on each of two children give 3. A theme may therefore carry the component at any
// depth.
template <class T>
int CountInTree(const engine::GameObject& object)
{
    int count = static_cast<int>(object.GetComponents<T>().size());
    for (const auto& child : object.Children()) count += CountInTree<T>(*child);
    return count;
}

// The second line an opener is expected to log, after the name line. It is compared letter for
// letter, odd spelling included.
std::string CaptionLine(const ThemeCase& theme)
{
    return theme.hasCaption ? "Find Text True" : "BAhar";
}

// Holds no run of its own, because the start parameters differ by row and each test has to build
// its run from GetParam().
class ParticleThemeRow : public ::testing::TestWithParam<ThemeCase> {};

// The host's theme name opens the theme at start; after closing all, its option in the panel
// and its opener by name open it again, each with the same steps and log lines.
TEST_P(ParticleThemeRow, OpensFromItsHostNameItsOptionAndItsOpener)
{
    const ThemeCase& theme = GetParam();
    EditSceneRun run({{"transitionThemeName", std::string(theme.hostName)}});
    const std::string name = "name " + std::string(theme.folder);
    // No themeType is passed here, and the run is still expected to report inApp, exactly once.
    EXPECT_EQ(run.log.Only({"theme controller type inApp"}).size(), 1u);
    EXPECT_EQ(OpenerLines(run.log), (Names{name, CaptionLine(theme)}));
    EXPECT_EQ(OpenThemes(run), std::pair(Names{std::string(theme.folder)}, Names{std::string(theme.folder)}));
    auto& captions = *ParticleTextController::Instance;
    // Compares addresses, so the target has to be the theme's own object in the scene.
    EXPECT_EQ(captions.tempSelectedTheme.Get(), &run.Object(testing::ThemePath(theme)));
    EXPECT_EQ(captions.textActive, theme.hasCaption);

    run.Click("BottomUI/ThemesButton");
    // Closing everything first matters: with the theme still open from the start, the open-theme
    // check after the option click would pass on old state.
    run.Click(std::string(kPanel) + "/Tabs/None");
    EXPECT_EQ(OpenThemes(run), std::pair(Names{}, Names{}));
    run.Click(std::string(kPanel) + "/Tabs/" + std::string(theme.tab));
    run.log.Clear();
    run.Click(testing::OptionPath(theme));
    EXPECT_EQ(OpenerLines(run.log), (Names{name, CaptionLine(theme)}));
    EXPECT_EQ(OpenThemes(run), std::pair(Names{std::string(theme.folder)}, Names{std::string(theme.folder)}));

    auto& controller = *ParticlesThemeController::Instance;
    controller.CloseAllThemes();
    // The opener is looked up by name at run time, so a name that cannot be invoked fails here and
    // not in the compiler; the assert ends the test before the state is compared.
    ASSERT_TRUE(engine::Registry::Invoke(controller, theme.opener, {}));
    EXPECT_EQ(OpenThemes(run), std::pair(Names{std::string(theme.folder)}, Names{std::string(theme.folder)}));
}

// What the theme is made of: its caption where it has one, particles whose speed follows the
// music, and something that moves by itself or with the beat.
TEST_P(ParticleThemeRow, CarriesItsCaptionParticlesAndMotion)
{
    const ThemeCase& theme = GetParam();
    EditSceneRun run({{"transitionThemeName", std::string(theme.hostName)}});
    const engine::GameObject& object = run.Object(testing::ThemePath(theme));
    // Expected on themes without a caption as well; the Text child below has to exist exactly when
    // hasCaption says so.
    EXPECT_NE(object.GetComponent<ParticleText>(), nullptr);
    const engine::GameObject* caption = object.Find("Text");
    EXPECT_EQ(caption != nullptr, theme.hasCaption);
    if (caption) {
        EXPECT_NE(caption->GetComponent<engine::RichText>(), nullptr);
    }
    EXPECT_GE(CountInTree<engine::ParticleSystem>(object), 1);
    EXPECT_GE(CountInTree<ParticleSpeedController>(object), 1);
    // The six kinds are summed, so one component of one kind is enough.
    const int motion = CountInTree<AudioSyncScale>(object) + CountInTree<Pendulum>(object) +
                       CountInTree<BackForthMove>(object) + CountInTree<RotateImage>(object) +
                       CountInTree<ZoomInZoomOut>(object) + CountInTree<Blink>(object);
    EXPECT_GE(motion, 1);
}

// The folder becomes part of the test's name, where GoogleTest wants letters, digits and
// underscores and no duplicates, so the table's folders have to keep to that.
INSTANTIATE_TEST_SUITE_P(Themes, ParticleThemeRow, ::testing::ValuesIn(kThemeCases),
                         [](const auto& info) { return std::string(info.param.folder); });

// Every prefab, picture and reference of the themes and their panel is found.
TEST(ParticleThemes, LoadWithEveryPictureAndReference)
{
    EditSceneRun run({}, EditSceneRun::Pictures::Decoded);
    for (const std::string& line : run.log.lines) {
        // rfind with position 0 tests for a prefix: a line starting with "Scene " gives 0 and
        // fails, while one that has it further on gives npos and passes.
        EXPECT_NE(line.rfind("Scene ", 0), 0u) << line;
        EXPECT_NE(line.rfind("Render: ", 0), 0u) << line;
    }
    for (const ThemeCase& theme : kThemeCases) EXPECT_NO_THROW(run.Object(testing::ThemePath(theme)));
}

// An opener does not skip its work when its theme is open already: both lines are logged again.
// The two different openers at the end show that the later one replaces the earlier theme with no
// CloseAllThemes between them.
TEST(ParticleThemes, OpeningTheOpenThemeAgainRepeatsEveryStep)
{
    EditSceneRun run({{"transitionThemeName", "Eid"}});
    auto& controller = *ParticlesThemeController::Instance;
    run.log.Clear();
    controller.OpenFestivalEid();
    EXPECT_EQ(OpenerLines(run.log), (Names{"name Eid", "Find Text True"}));
    EXPECT_EQ(OpenThemes(run), std::pair(Names{"Eid"}, Names{"Eid"}));
    EXPECT_EQ(ParticleTextController::Instance->tempSelectedTheme.Get(), &run.Object("ThemeUI/ThemePortion/Eid"));
    controller.OpenBorderDot();
    controller.OpenPlacesTajmahal();
    EXPECT_EQ(OpenThemes(run), std::pair(Names{"TajMahal"}, Names{"TajMahal"}));
}

TEST(ParticleThemes, CloseAndDoneHideThePanelAndKeepTheTheme)
{
    for (const char* button : {"Close", "Done"}) {
        SCOPED_TRACE(button);
        EditSceneRun run({{"transitionThemeName", "Baby"}});
        run.Click("BottomUI/ThemesButton");
        // Shows that the panel was really up, so finding it hidden after the click is the button's
        // doing.
        EXPECT_TRUE(run.Object(kPanel).ActiveSelf());
        run.Click(std::string(kPanel) + "/" + button);
        EXPECT_FALSE(run.Object(kPanel).ActiveSelf());
        EXPECT_EQ(OpenThemes(run), std::pair(Names{"Baby"}, Names{"Baby"}));
    }
}

// A run on a downloaded theme, also one whose type differs from "inApp" only in case: every
// opener and closing all first removes the downloaded theme, here none placed.
TEST(ParticleThemes, ABundleRunUnloadsTheDownloadedThemeEveryTime)
{
    for (const char* type : {"InApp", "bundle"}) {
        SCOPED_TRACE(type);
        EditSceneRun run({{"themeType", type}, {"bundleUrl", "file:///no/such/bundle.zip"}, {"prefabName", "X"}});
        EXPECT_EQ(OpenThemes(run), std::pair(Names{}, Names{})) << "no particle theme opens at start";
        auto& controller = *ParticlesThemeController::Instance;
        run.log.Clear();
        controller.OpenLoveRain();
        controller.CloseAllThemes();
        controller.OpenLoveRain();
        // Three calls, each starting with the two unload lines; the two openers add a name and a
        // caption line, which makes 4 + 2 + 4 = 10 lines in this order.
        EXPECT_EQ(OpenerLines(run.log),
                  (Names{"Unload in Particle Theme", "theme is null", "name LovelyRain", "Find Text True",
                         "Unload in Particle Theme", "theme is null", "Unload in Particle Theme", "theme is null",
                         "name LovelyRain", "Find Text True"}));
    }
}

} // namespace
} // namespace zorvane
