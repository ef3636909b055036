/*
 * Follows the text lines of an intro from the dialog to where they are stored and shown. Showing a
 * preview runs its IntroText, which lays out the dialog for one or two lines; OpenEditTextPanel
 * then ties the dialog to a preview, and clickedOk stores the typed lines in IntroController as
 * text1 and text2 and writes them to the preview's labels. Both scenes are loaded because
 * IntroController lives in the edit scene and the dialog in the intro scene. The layout carries
 * over from one preview to the next, so the order in which previews are shown matters.
 */
#include "zorvane/themes/EditTextController.hpp"

#include "zorvane/themes/IntoSceneIntroController.hpp"
#include "zorvane/themes/IntroController.hpp"
#include "zorvane/themes/IntroScenes.hpp"
#include "zorvane/themes/IntroText.hpp"
#include "zorvane/themes/TextPanelController.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using engine::Vec3;

class EditTextControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.LoadBoth();
        world.Frames(1);
        dialog = EditTextController::Instance;
        intro = IntroController::Instance;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null dialog.
        ASSERT_NE(dialog, nullptr);
    }
    // Shows a preview for the first time, so its IntroText runs and lays out the dialog.
    engine::GameObject& Show(const std::string& preview)
    {
        engine::GameObject& object = world.Object("Previews/" + preview);
        object.SetActive(true);
        world.Frames(1);
        return object;
    }
    // The row is 1 or 2, the two that IntroScene() builds.
    engine::InputField& Field(int row)
    {
        return world.Get<engine::InputField>("Dialog/Rows/Row" + std::to_string(row) + "/Input");
    }
    // Opens the dialog for the preview, types as a person would, confirms.
    void Confirm(engine::GameObject& preview, const std::string& first, const std::string& second)
    {
        // This call flips the dialog, so it has to be hidden on entry; clickedOk hides it again,
        // which lets a test confirm several times in a row.
        dialog->OpenEditTextPanel(&preview);
        Field(1).SetText("");
        Field(1).Type(first);
        Field(2).SetText("");
        Field(2).Type(second);
        dialog->clickedOk();
    }

    testing::LogCapture log;
    testing::IntroWorld world;
    EditTextController* dialog = nullptr;
    IntroController* intro = nullptr;
};

TEST_F(EditTextControllerTest, EachPreviewLaysOutTheDialogForItsLinesWhenItFirstRuns)
{
    // The rows share one world and depend on their order: feather changes nothing, so its expected
    // layout is the two-row one that confetti left behind. Placed after neon heart, it would find
    // one row at -45.
    const struct {
        const char* preview;
        bool secondRow;
        Vec3 firstRow;
        bool text2active, isTextActive;
        const char* logged;
    } rows[] = {
        {"ClassicTheme", true, {0, 0, 0}, true, true, "1 and 2"},
        {"NeonHeartTheme", false, {0, -45, 0}, false, true, "1 and only"},
        {"ConfettiTheme", true, {0, 0, 0}, true, true, "1 and 2"},
        {"FeatherTheme", true, {0, 0, 0}, false, false, "Nooooo"}, // only "Text1": the dialog stays as it was
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.preview);
        log.Clear();
        Show(row.preview);
        EXPECT_EQ(world.Object("Dialog/Rows/Row2").ActiveSelf(), row.secondRow);
        // The scene file puts Row1 at y = 30, so both 0 and -45 show that the layout moved it.
        EXPECT_EQ(world.Object("Dialog/Rows/Row1").LocalPosition(), row.firstRow);
        const IntroText& text = world.Get<IntroText>(std::string("Previews/") + row.preview + "/BG/TextAround");
        EXPECT_EQ(IntroText::Instance, &text) << "the one created last";
        EXPECT_EQ(text.text2active, row.text2active);
        EXPECT_EQ(text.isTextActive, row.isTextActive);
        EXPECT_EQ(log.Only({"1 and 2", "1 and only", "Nooooo"}), std::vector<std::string>{row.logged});
    }
    log.Clear();
    // Hiding and showing it again would log "1 and only" a second time if the layout ran on each
    // showing.
    world.Object("Previews/NeonHeartTheme").SetActive(false);
    Show("NeonHeartTheme");
    EXPECT_TRUE(log.lines.empty()) << "a preview lays the dialog out once only";
}

TEST_F(EditTextControllerTest, ConfirmingStoresTheLinesEmptyLinesAsNothingAndWritesThePreview)
{
    // The order counts here too: the third row expects an empty second line because the row before
    // stored one. Had the second input been read, "unread" would be there. With two empty lines
    // the second is reported before the first.
    const struct {
        const char* preview;
        const char* first;
        const char* second;
        const char* storedFirst;
        const char* storedSecond;
        std::vector<std::string> logs;
    } rows[] = {
        {"ClassicTheme", "Our day", "2026", "Our day", "2026", {"Click OKKK", "mil gaya", "INTRRRRR"}},
        {"ClassicTheme", "", "", "", "", {"Click OKKK", "field 2 null", "field 1 null", "mil gaya", "INTRRRRR"}},
        // One line: the second input is not read and the second line keeps what it held.
        {"NeonHeartTheme", "", "unread", "", "", {"Click OKKK", "field 1 null", "INTRRRRR"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.preview) + " '" + row.first + "'");
        engine::GameObject& preview = Show(row.preview);
        log.Clear();
        Confirm(preview, row.first, row.second);
        // An empty line is stored as an empty string and not as a missing value: an optional
        // without a value would not compare equal to "".
        EXPECT_EQ(intro->text1, row.storedFirst);
        EXPECT_EQ(intro->text2, row.storedSecond);
        EXPECT_EQ(log.Only({"Click OKKK", "field 1 null", "field 2 null", "mil gaya", "INTRRRRR"}), row.logs);
        const std::string labels = std::string("Previews/") + row.preview + "/BG/TextAround/";
        EXPECT_EQ(world.LabelText(labels + "Text"), row.storedFirst);
        EXPECT_FALSE(world.Object("Dialog").ActiveSelf()) << "OK closes the dialog";
        EXPECT_TRUE(preview.ActiveSelf());
    }
}

TEST_F(EditTextControllerTest, ALongFirstLineIsKeptWholeAndTypingIsLimitedFromThenOn)
{
    engine::GameObject& preview = Show("ClassicTheme");
    // Typed before the limit of 12 is in force, so the whole line goes through.
    Confirm(preview, "WWWWWWWWWWWWWWWW", "x");
    EXPECT_EQ(intro->text1, "WWWWWWWWWWWWWWWW") << "the limit never shortens what is there";
    EXPECT_EQ(Field(1).CharacterLimit(), 12);
    Confirm(preview, "शुभ विवाह 💍 और प्यार", "x");
    // Counted as a reader sees them, a letter with its vowel sign being one: 2 letters, blank, 3
    // letters, blank, ring, blank, 2 letters, blank make 12. Counting code points would stop at
    // the blank after the ring. The last blank is kept, not trimmed.
    EXPECT_EQ(intro->text1, "शुभ विवाह 💍 और ") << "twelve whole characters typed, no more";
}

TEST_F(EditTextControllerTest, APreviewWithoutBgStoresTheLinesButWritesNoLabel)
{
    // Travel has no IntroText, so it brings no layout of its own; showing the classic preview
    // first sets up two rows, and both lines are read.
    Show("ClassicTheme");
    engine::GameObject& travel = Show("TravelTheme");
    log.Clear();
    Confirm(travel, "Paris", "Rome");
    EXPECT_EQ(intro->text1, "Paris");
    EXPECT_EQ(intro->text2, "Rome");
    EXPECT_FALSE(log.Contains("mil gaya"));
    // The classic label still has its starting text, so the lines did not land on the preview
    // shown before.
    EXPECT_EQ(world.LabelText("Previews/ClassicTheme/BG/TextAround/Text"), "");
}

// The same call opens and closes: the first shows the dialog, the second hides it, the third shows
// it again for the cancel.
TEST_F(EditTextControllerTest, TheDialogFlipsAndCancelStoresNothing)
{
    engine::GameObject& preview = Show("ConfettiTheme");
    dialog->OpenEditTextPanel(&preview);
    EXPECT_TRUE(world.Object("Dialog").ActiveSelf());
    EXPECT_EQ(dialog->themeObject.Get(), &preview);
    dialog->OpenEditTextPanel(&preview);
    EXPECT_FALSE(world.Object("Dialog").ActiveSelf()) << "pressed twice: hidden again";
    dialog->OpenEditTextPanel(&preview);
    Field(1).Type("typed");
    dialog->clickedCancel();
    EXPECT_FALSE(world.Object("Dialog").ActiveSelf());
    // No value at all, which differs from the empty string that confirming an empty line stores.
    EXPECT_FALSE(intro->text1.has_value());
}

TEST_F(EditTextControllerTest, LeavingWithoutChoosingKeepsTheLines)
{
    engine::GameObject& preview = Show("ClassicTheme");
    // The classic option is opened first, so the empty name below is checked after a choice and
    // not on an untouched controller.
    IntoSceneIntroController::Instance->OpenClassicTheme();
    Confirm(preview, "One", "Two");
    dialog->GoToEditWithoutChoosing();
    EXPECT_EQ(intro->introThemename, "");
    EXPECT_EQ(intro->text1, "One");
    EXPECT_EQ(intro->text2, "Two");
    // The intro scene is looked for after two frames, so it need not be gone the moment the call
    // returns.
    world.Frames(2);
    EXPECT_EQ(world.engine.FindScene("IntroScene"), nullptr);
}

TEST_F(EditTextControllerTest, TheSmallPanelRewritesTheLastPreviewFromTheStoredLines)
{
    engine::GameObject& preview = Show("ClassicTheme");
    Confirm(preview, "Stored", "Lines");
    // Changed behind the controllers' backs, so that "Stored" can return only through a rewrite.
    world.Get<engine::RichText>("Previews/ClassicTheme/BG/TextAround/Text").text = "changed";
    // Differs from the stored line on purpose: the panel logs what the field holds, yet the label
    // gets the line confirmed earlier.
    Field(1).SetText("panel input");
    log.Clear();
    TextPanelController::Instance->takeInputFieldText();
    EXPECT_TRUE(log.Contains("TExtInputpanel input"));
    EXPECT_EQ(world.LabelText("Previews/ClassicTheme/BG/TextAround/Text"), "Stored");
}

} // namespace
} // namespace zorvane
