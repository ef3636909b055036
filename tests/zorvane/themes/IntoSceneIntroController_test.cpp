/*
 * Covers the option panel of the intro scene, where choosing an option highlights it, shows its
 * preview and records the preview's name in IntroController. ExpectChosen() checks the whole
 * panel, so an old highlight or preview left behind fails as well. The timed tests move the
 * world's clock around the automatic choice of classic, which comes one second after the scene
 * opens.
 */
#include "zorvane/themes/IntoSceneIntroController.hpp"

#include "zorvane/themes/IntroController.hpp"
#include "zorvane/themes/IntroScenes.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zorvane {
namespace {

using engine::Color;

constexpr Color kYellow = Color::FromBytes(255, 208, 37, 255);
// Index 0 is "none", which has no preview, so option i belongs to kPreviews[i - 1]: option 3 is
// "travel" and its preview is "TravelTheme".
constexpr std::array<const char*, 6> kOptions{"none", "classic", "neonHeart", "travel", "confetti", "feather"};
constexpr std::array<const char*, 5> kPreviews{"ClassicTheme", "NeonHeartTheme", "TravelTheme", "ConfettiTheme",
                                               "FeatherTheme"};

class IntoSceneIntroControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.LoadBoth();
        world.Frames(1); // labels take their widgets when they first run
        panel = IntoSceneIntroController::Instance;
        ASSERT_NE(panel, nullptr);
    }

    // Only `option` (an index into kOptions) is highlighted, and only its preview shows.
    void ExpectChosen(int option)
    {
        // Borders and dots all start out active in the scene data, so the options that were not
        // chosen must have been switched off by the handler.
        for (size_t i = 0; i < kOptions.size(); ++i) {
            SCOPED_TRACE(kOptions[i]);
            const std::string base = std::string("Options/") + kOptions[i];
            const bool chosen = static_cast<int>(i) == option;
            EXPECT_EQ(world.Object(base + "/Border").ActiveSelf(), chosen);
            EXPECT_EQ(world.Object(base + "/Dot").ActiveSelf(), chosen);
            EXPECT_EQ(world.Get<engine::RichText>(base + "/Label").color, chosen ? kYellow : Color::White());
        }
        for (size_t i = 0; i < kPreviews.size(); ++i)
            EXPECT_EQ(world.Object(std::string("Previews/") + kPreviews[i]).ActiveSelf(),
                      static_cast<int>(i) + 1 == option)
                << kPreviews[i];
    }

    testing::LogCapture log;
    testing::IntroWorld world;
    IntoSceneIntroController* panel = nullptr;
};

struct HandlerRow {
    // A member pointer lets one loop drive all the handlers on the same panel, so each row starts
    // from the state the row before it left.
    void (IntoSceneIntroController::*handler)();
    int option;
    const char* name;
};

TEST_F(IntoSceneIntroControllerTest, EachHandlerMovesTheHighlightShowsItsPreviewAndNamesIt)
{
    const HandlerRow rows[] = {
        {&IntoSceneIntroController::OpenClassicTheme, 1, "ClassicTheme"},
        {&IntoSceneIntroController::OpenNeonHeartTheme, 2, "NeonHeartTheme"},
        {&IntoSceneIntroController::OpenTraveltheme, 3, "TravelTheme"},
        {&IntoSceneIntroController::OpenConfettiTheme, 4, "ConfettiTheme"},
        {&IntoSceneIntroController::OpenFeatherTheme, 5, "FeatherTheme"},
        {&IntoSceneIntroController::OpenFeatherTheme, 5, "FeatherTheme"}, // the same twice: the same state
        {&IntoSceneIntroController::OpenClassicTheme, 1, "ClassicTheme"},
    };
    // Going from Feather back to Classic makes the highlight move up the list as well as down.
    for (const HandlerRow& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        (panel->*row.handler)();
        ExpectChosen(row.option);
        EXPECT_EQ(IntroController::Instance->introThemename, row.name);
        // Classic logs an additional line ahead of its name; the other handlers log the name
        // alone.
        const std::vector<std::string> expected =
            row.option == 1 ? std::vector<std::string>{"dyhduj classic", row.name} : std::vector<std::string>{row.name};
        EXPECT_EQ(log.Only({row.name, "dyhduj classic"}), expected);
    }
}

TEST_F(IntoSceneIntroControllerTest, NoneHidesEveryPreviewAndKeepsTheLastName)
{
    panel->OpenConfettiTheme();
    panel->SelectNone();
    ExpectChosen(0);
    // The panel shows "none" while the stored name still holds the earlier choice; SelectNone
    // changes only what is visible here.
    EXPECT_EQ(IntroController::Instance->introThemename, "ConfettiTheme");
}

TEST_F(IntoSceneIntroControllerTest, ClassicIsChosenOneSecondAfterTheSceneOpens)
{
    EXPECT_FALSE(IntroController::Instance->introThemename.has_value());
    // The checks at 0.95 and 1.05 seconds bracket the delay, leaving 0.05 seconds on either side
    // for frame steps.
    world.RunUntil(0.95);
    EXPECT_FALSE(IntroController::Instance->introThemename.has_value()) << "not before one second";
    world.RunUntil(1.05);
    ExpectChosen(1);
    EXPECT_EQ(IntroController::Instance->introThemename, "ClassicTheme");
    EXPECT_EQ(log.Count("dyhduj classic"), 1);
}

TEST_F(IntoSceneIntroControllerTest, NothingIsChosenWhenTheSceneIsGoneWithinTheSecond)
{
    world.RunUntil(0.5);
    // Unloaded halfway through the delay, then run well past it. The name is read from
    // IntroController, which belongs to the edit scene and is still there.
    world.engine.UnloadSceneAsync("IntroScene");
    world.RunUntil(1.5);
    EXPECT_FALSE(IntroController::Instance->introThemename.has_value());
    EXPECT_EQ(log.Count("dyhduj classic"), 0);
}

} // namespace
} // namespace zorvane
