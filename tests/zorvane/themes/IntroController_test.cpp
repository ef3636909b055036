/*
 * Tests the edit screen's side of the intros: playing the one whose name is stored, filling in its
 * labels, and switching between the edit screen and the intro scene. The fixture tests need only
 * the edit scene and set introThemename, text1 and text2 by hand before calling StartIntroTheme.
 * The last test goes through the whole path instead, opening the intro scene from a file, waiting
 * for the automatic choice and returning with it.
 */
#include "zorvane/themes/IntroController.hpp"

#include "engine/animation/Animator.hpp"
#include "support/Fixtures.hpp"
#include "zorvane/themes/EditTextController.hpp"
#include "zorvane/themes/IntroScenes.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace zorvane {
namespace {

// The order fixes the numbers that Shown() returns and that the table of PlayRow expects.
constexpr const char* kIntros[] = {"Intros/Classic", "Intros/Neon", "Intros/Travel", "Intros/Confetti",
                                   "Intros/Feather"};

class IntroControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.LoadScene(testing::intro_scenes::EditScene());
        intro = IntroController::Instance;
        ASSERT_NE(intro, nullptr);
    }
    int Shown()
    {
        int shown = -1;
        // Gives the index of the single active intro, -1 when none is active and -2 when several
        // are. With Classic and Travel both active, shown goes from -1 to 0 and then to -2, and a
        // third active intro leaves it at -2.
        for (int i = 0; i < 5; ++i)
            if (world.Object(kIntros[i]).ActiveSelf()) shown = shown == -1 ? i : -2;
        return shown;
    }

    testing::LogCapture log;
    testing::IntroWorld world;
    IntroController* intro = nullptr;
};

struct PlayRow {
    // Optional, because an unset name and an empty one behave differently: the empty one still
    // logs "YYYY ", the unset one logs nothing.
    std::optional<std::string> name;
    int shown; // index into kIntros; -1: none
    std::vector<std::string> logs;
};

TEST_F(IntroControllerTest, StartIntroThemePlaysTheIntroTheNameMatchesExactly)
{
    const PlayRow rows[] = {
        {"ClassicTheme", 0, {"YYYY ClassicTheme", "Andar ClassicTheme"}},
        {"NeonHeartTheme", 1, {"YYYY NeonHeartTheme"}},
        {"TravelTheme", 2, {"YYYY TravelTheme"}},
        {"ConfettiTheme", 3, {"YYYY ConfettiTheme"}},
        {"FeatherTheme", 4, {"YYYY FeatherTheme"}},
        {"classictheme", -1, {"YYYY classictheme"}},
        {"", -1, {"YYYY "}},
        {std::nullopt, -1, {}},
    };
    for (const PlayRow& row : rows) {
        SCOPED_TRACE(row.name.value_or("(unset)"));
        // Clears what the row before it showed, so Shown() reports this row's effect alone.
        for (const char* path : kIntros) world.Object(path).SetActive(false);
        log.Clear();
        intro->introThemename = row.name;
        intro->StartIntroTheme();
        EXPECT_EQ(Shown(), row.shown);
        std::vector<std::string> logged;
        // Collects by prefix rather than by whole line, so a line carrying an unexpected name
        // would still turn up in the comparison.
        for (const std::string& line : log.lines)
            if (line.starts_with("YYYY") || line.starts_with("Andar")) logged.push_back(line);
        EXPECT_EQ(logged, row.logs);
    }
}

TEST_F(IntroControllerTest, TheIntroGetsOneLineOrTwoAndTravelKeepsItsLabelsUntouched)
{
    // Devanagari and an emoji check that multi-byte text reaches the label unchanged.
    intro->text1 = "शुभ विवाह 💍";
    intro->text2 = "Anna";
    const struct {
        const char* name;
        const char* path;
        const char* first;
        const char* second; // null: no second label
        const char* logged;
    } rows[] = {
        {"ClassicTheme", "Intros/Classic/Holder", "शुभ विवाह 💍", "Anna", "1 and 2"},
        {"NeonHeartTheme", "Intros/Neon/Holder", "शुभ विवाह 💍", nullptr, "mil gaya"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        intro->introThemename = row.name;
        intro->StartIntroTheme();
        EXPECT_EQ(world.LabelText(std::string(row.path) + "/Text"), row.first);
        // Neon has no "Text1" object, and looking one up would fail, so the second label is read
        // only where a row names one.
        if (row.second) {
            EXPECT_EQ(world.LabelText(std::string(row.path) + "/Text1"), row.second);
        }
        EXPECT_TRUE(log.Contains(row.logged));
    }
    log.Clear();
    intro->introThemename = "TravelTheme";
    intro->StartIntroTheme();
    // Travel has no text holder, so none of the lines logged when labels are written may appear,
    // even though both texts are set.
    EXPECT_EQ(log.Only({"1 and 2", "1 and only", "mil gaya"}), std::vector<std::string>{});
}

TEST_F(IntroControllerTest, AnUnsetLineShowsAsAnEmptyLabel)
{
    intro->introThemename = "ConfettiTheme";
    intro->StartIntroTheme();
    // The labels hold "old 1" and "old 2" in the scene data, so an empty result means they were
    // really written.
    EXPECT_EQ(world.LabelText("Intros/Confetti/Holder/Text"), "");
    EXPECT_EQ(world.LabelText("Intros/Confetti/Holder/Text1"), "");
}

TEST_F(IntroControllerTest, PlayingTheIntroAgainStartsItsAnimationOver)
{
    intro->introThemename = "FeatherTheme";
    intro->StartIntroTheme();
    world.RunUntil(1.0);
    const auto& animator = world.Get<engine::Animator>("Intros/Feather");
    EXPECT_GT(animator.NormalizedTime(), 0.4f);
    intro->StartIntroTheme();
    // Read without running another frame: the restart itself must rewind the animator and put the
    // object back at the first key, x = 0.
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    EXPECT_EQ(world.Object("Intros/Feather").LocalPosition().x, 0.0f);
}

TEST_F(IntroControllerTest, LeavingWithoutAnIntroClearsTheNameAndShowsThePanels)
{
    intro->introThemename = "ClassicTheme";
    intro->text1 = "kept";
    // Both panels start out active, so they are hidden first to make their return visible.
    world.Object("BottomUI").SetActive(false);
    world.Object("ThemeUI").SetActive(false);
    intro->OpenBottomUIPanelWithoutIntro();
    EXPECT_EQ(intro->introThemename, "");
    EXPECT_EQ(intro->text1, "kept");
    EXPECT_TRUE(world.Object("BottomUI").ActiveSelf());
    EXPECT_TRUE(world.Object("ThemeUI").ActiveSelf());
    EXPECT_EQ(Shown(), -1);
}

TEST(IntroControllerScenes, TheIntroSceneOpensOverTheEditScreenAndLeavesWithTheChosenIntro)
{
    const std::string dir = testing::TempFolder("intro_scene_open");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the world can read it.
    std::ofstream(dir + "/intro.json") << testing::intro_scenes::IntroScene().dump();
    testing::LogCapture log;
    testing::IntroWorld world(testing::WithSceneDirectory(dir));
    world.LoadScene(testing::intro_scenes::EditScene());
    IntroController& intro = *IntroController::Instance;
    intro.OpenIntroScene();
    EXPECT_FALSE(world.Object("BottomUI").ActiveSelf());
    EXPECT_FALSE(world.Object("ThemeUI").ActiveSelf());
    EXPECT_EQ(world.engine.FindScene("IntroScene"), nullptr) << "the scene loads at the next frame";
    world.Frames(1);
    ASSERT_NE(world.engine.FindScene("IntroScene"), nullptr);
    EXPECT_NE(world.engine.FindScene("EditScene"), nullptr) << "the edit scene stays loaded";

    // The one-second delay starts when the intro scene opens, a frame after the request, so 1.2
    // seconds leaves room for it.
    world.RunUntil(1.2); // the automatic classic choice
    ASSERT_EQ(intro.introThemename, "ClassicTheme");
    world.Get<EditTextController>("Controllers").GoToEditScreen();
    EXPECT_TRUE(world.Object("BottomUI").ActiveSelf());
    EXPECT_TRUE(world.Object("ThemeUI").ActiveSelf());
    EXPECT_TRUE(world.Object("Intros/Classic").ActiveSelf()) << "the chosen intro plays at once";
    // Unloading takes effect over the following frames, unlike the panels and the intro, which are
    // checked right after the call.
    world.Frames(2);
    EXPECT_EQ(world.engine.FindScene("IntroScene"), nullptr) << "and the intro scene is gone";
}

} // namespace
} // namespace zorvane
