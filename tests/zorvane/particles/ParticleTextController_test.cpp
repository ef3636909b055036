/*
 * Follows a caption from the edit button to the label of the open theme, in the edit scene with
 * Lovely Rain open at start. Opening a theme makes it the caption target and records whether it
 * has a caption, which decides between the edit dialog and the no-caption dialog. Confirming
 * stores the text in the themes controller and writes it to the target's label, if there is a
 * target; cancelling does neither. The order of the logged lines is checked along with the texts.
 */
#include "zorvane/particles/ParticleTextController.hpp"

#include "support/ThemeTable.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using testing::EditSceneRun;
using Names = std::vector<std::string>;

constexpr const char* kEditPanel = "CaptionEditor/EditTextPanel";
constexpr const char* kNoEditPanel = "CaptionEditor/NoEditTextPanel";

// The caption lines the flow logs, among everything else.
Names CaptionLines(const testing::LogCapture& log)
{
    // Theme names are matched as whole lines, so an opener's "name LovelyRain" is not taken for
    // the caption flow's own "LovelyRain".
    Names out;
    for (const auto& line : log.lines)
        if (line.starts_with("ParticleText Active ") || line.starts_with("mil gaya ") || line == "field 1 null" ||
            line == "LovelyRain" || line == "Love" || line == "DottedBorder")
            out.push_back(line);
    return out;
}

class ThemeCaption : public ::testing::Test {
protected:
    // Presses the edit button, types as a person would and confirms or cancels.
    void Enter(const std::string& typed, const char* button = "Ok")
    {
        run.Click("BottomUI/CaptionButton");
        // A failed ASSERT returns from Enter only; the calling test goes on with its own checks.
        ASSERT_TRUE(run.Object(kEditPanel).ActiveSelf());
        auto& field = run.Get<engine::InputField>(std::string(kEditPanel) + "/InputField");
        // Emptied first, so that the result is the typed text alone and not joined to a caption
        // from an earlier entry.
        field.SetText("");
        field.Type(typed);
        run.Click(std::string(kEditPanel) + "/" + button);
        // Holds for both buttons: confirming and cancelling each close the panel.
        EXPECT_FALSE(run.Object(kEditPanel).ActiveSelf());
    }
    std::string Caption(const char* theme)
    {
        return run.Get<engine::RichText>(std::string("ThemeUI/ThemePortion/") + theme + "/Text").text;
    }
    EditSceneRun run{{"transitionThemeName", "Lovely Rain"}};
};

// Devanagari and emoji typed into the field reach the open theme's label unchanged.
TEST_F(ThemeCaption, ConfirmedTextReachesTheOpenThemesLabel)
{
    const std::string typed = "प्रिया का जन्मदिन 🎂";
    run.log.Clear();
    Enter(typed);
    EXPECT_EQ(CaptionLines(run.log), (Names{"ParticleText Active True", "mil gaya " + typed, "LovelyRain"}));
    EXPECT_EQ(Caption("LovelyRain"), typed);
    EXPECT_EQ(ParticlesThemeController::Instance->particleText, typed);
}

TEST_F(ThemeCaption, AnEmptyCaptionBecomesEnterText)
{
    run.log.Clear();
    Enter("");
    // The empty text is replaced before it is passed on, so the log and the label both get "Enter
    // Text".
    EXPECT_EQ(CaptionLines(run.log),
              (Names{"ParticleText Active True", "field 1 null", "mil gaya Enter Text", "LovelyRain"}));
    EXPECT_EQ(Caption("LovelyRain"), "Enter Text");
}

TEST_F(ThemeCaption, CancelKeepsTheStoredCaption)
{
    Enter("First");
    // The second text is typed in full, but without a confirmation neither the stored caption nor
    // the label sees it.
    Enter("Second", "Cancel");
    EXPECT_EQ(ParticlesThemeController::Instance->particleText, "First");
    EXPECT_EQ(Caption("LovelyRain"), "First");
}

// A caption is written at a confirmation only: the theme opened next shows its own text.
TEST_F(ThemeCaption, AnotherThemeKeepsItsLabelUntilTheNextConfirmation)
{
    Enter("Ours");
    const std::string before = Caption("Love");
    // Opening moves the target to the Love theme at once, while its label waits for the next
    // confirmation.
    ParticlesThemeController::Instance->OpenLoveCouple();
    EXPECT_EQ(Caption("Love"), before);
    Enter("Ours again");
    EXPECT_EQ(Caption("Love"), "Ours again");
    EXPECT_EQ(Caption("LovelyRain"), "Ours") << "the previous theme is no longer the target";
}

TEST_F(ThemeCaption, AThemeWithoutCaptionOpensTheNoCaptionDialog)
{
    // A theme without a caption still becomes the target; what differs is the dialog that the
    // button opens.
    ParticlesThemeController::Instance->OpenBorderDot();
    EXPECT_EQ(ParticleTextController::Instance->tempSelectedTheme.Get(),
              &run.Object("ThemeUI/ThemePortion/DottedBorder"));
    run.log.Clear();
    run.Click("BottomUI/CaptionButton");
    EXPECT_EQ(CaptionLines(run.log), (Names{"ParticleText Active False"}));
    EXPECT_TRUE(run.Object(kNoEditPanel).ActiveSelf());
    EXPECT_FALSE(run.Object(kEditPanel).ActiveSelf());
    run.Click(std::string(kNoEditPanel) + "/Ok");
    EXPECT_FALSE(run.Object(kNoEditPanel).ActiveSelf());
}

// After the none tab no theme is the target: the caption is kept and written nowhere.
TEST_F(ThemeCaption, WithNoThemeOpenTheCaptionIsOnlyStored)
{
    const std::string before = Caption("LovelyRain");
    run.Click("BottomUI/ThemesButton");
    run.Click("ThemePanelUI/ThemePanel/Tabs/None");
    run.log.Clear();
    Enter("Kept");
    // Closing the theme leaves textActive as it was, so the edit dialog still opens. With no
    // target, the lines that follow a label's change are missing.
    EXPECT_EQ(CaptionLines(run.log), (Names{"ParticleText Active True"}));
    EXPECT_EQ(ParticlesThemeController::Instance->particleText, "Kept");
    EXPECT_EQ(Caption("LovelyRain"), before);
}

} // namespace
} // namespace zorvane
