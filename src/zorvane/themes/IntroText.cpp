/*
 * Links a preview's labels to the text dialog and to the lines kept in IntroController. At start
 * it looks up "Text" and "Text1", arranges the dialog for one or two rows and remembers the
 * labels. WriteText later copies the stored lines into them, so FindTextComponent has to have run
 * first.
 */
#include "zorvane/themes/IntroText.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/themes/EditTextController.hpp"
#include "zorvane/themes/IntroController.hpp"

namespace zorvane {
namespace {

// With a single line the first row moves down to y -45; with two it sits at y 0 and the second row
// is shown.
constexpr engine::Vec3 kOneLineRow{0.0f, -45.0f, 0.0f};
constexpr engine::Vec3 kTwoLineRow{0.0f, 0.0f, 0.0f};

// Places the dialog's rows for one or two lines; the dialog is scene content of the intro scene.
void LayOutDialog(bool twoLines)
{
    // Instance may be null while no dialog exists; the layout is then skipped, but the caller
    // still records its labels.
    const EditTextController* dialog = EditTextController::Instance;
    if (!dialog) {
        engine::Debug::Log("IntroText: no text dialog to lay out");
        return;
    }
    SetActiveRef(dialog->text2, twoLines, "IntroText", "second row");
    if (dialog->text1) dialog->text1->SetLocalPosition(twoLines ? kTwoLineRow : kOneLineRow);
    else engine::Debug::Log("IntroText: no first row");
}

} // namespace

IntroText* IntroText::Instance = nullptr;

IntroText::~IntroText()
{
    if (Instance == this) Instance = nullptr;
}

void IntroText::Awake()
{
    Instance = this;
}

void IntroText::Start()
{
    FindTextComponent();
}

void IntroText::FindTextComponent()
{
    engine::GameObject* first = Owner().Find("Text");
    engine::GameObject* second = Owner().Find("Text1");
    // "Text" is required. Without it the dialog keeps its present layout and the label references
    // are left alone.
    if (!first) {
        isTextActive = false;
        engine::Debug::Log("Nooooo");
        return;
    }
    // The presence of "Text1" alone decides between the one-line and two-line layout.
    LayOutDialog(second != nullptr);
    text2active = second != nullptr;
    isTextActive = true;
    text1.Reset(first->GetComponent<engine::RichText>());
    if (second) text2.Reset(second->GetComponent<engine::RichText>());
    engine::Debug::Log(second ? "1 and 2" : "1 and only");
}

void IntroText::WriteText()
{
    const IntroController* intro = IntroController::Instance;
    if (!intro) {
        engine::Debug::Log("IntroText: no IntroController holding the lines");
        return;
    }
    // Both labels must be present for the second line to be written; with only the first, the
    // second stored line is ignored. A line that was never set is written as empty text, which
    // clears the label.
    if (text1 && text2) {
        text1->text = intro->text1.value_or("");
        text2->text = intro->text2.value_or("");
        engine::Debug::Log("mil gaya");
    } else if (text1) {
        text1->text = intro->text1.value_or("");
    }
}

void IntroText::Reflect()
{
    engine::Registry::Define<IntroText>("IntroText")
        .Field("text1", &IntroText::text1)
        .Field("text2", &IntroText::text2)
        .Field("text2active", &IntroText::text2active)
        .Field("isTextActive", &IntroText::isTextActive)
        .Op("FindTextComponent", &IntroText::FindTextComponent)
        .Op("WriteText", &IntroText::WriteText);
}

} // namespace zorvane
