/*
 * Runs the dialog that edits the intro's two lines, and leaves the intro scene. Opening the dialog
 * remembers the preview being edited; confirming copies the typed lines into IntroController, has
 * the preview's IntroText write them and restarts the preview's IntroName animation. The
 * text2active flag of the current IntroText decides whether the second line is read. Both exits
 * request the scene's unload and then hand over to IntroController.
 */
#include "zorvane/themes/EditTextController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/themes/IntroController.hpp"
#include "zorvane/themes/IntroName.hpp"
#include "zorvane/themes/IntroText.hpp"

namespace zorvane {
namespace {

constexpr const char* kIntroScene = "IntroScene";

// Null stands for an unassigned reference as well as for an object without an input field, so
// callers need a single check.
engine::InputField* FieldOf(const engine::Ref<engine::GameObject>& object)
{
    return object ? object->GetComponent<engine::InputField>() : nullptr;
}

void LeaveIntroScene()
{
    // The unload finishes over the next frames; the edit panels show at once.
    (void)engine::Engine::Current().UnloadSceneAsync(kIntroScene);
}

} // namespace

EditTextController* EditTextController::Instance = nullptr;

EditTextController::~EditTextController()
{
    if (Instance == this) Instance = nullptr;
}

void EditTextController::Awake()
{
    Instance = this;
}

// This toggles the panel, and opening, confirming and cancelling all go through it. The calls
// therefore have to alternate: a second open in a row would hide the panel.
void EditTextController::FlipPanel()
{
    if (EditTextpanel) EditTextpanel->SetActive(!EditTextpanel->ActiveSelf());
}

void EditTextController::OpenEditTextPanel(engine::GameObject* preview)
{
    FlipPanel();
    // Stays set after the dialog closes, until the next open replaces it; clickedOk needs it to
    // find the labels and the animation.
    themeObject.Reset(preview);
}

void EditTextController::clickedOk()
{
    engine::Debug::Log("Click OKKK");
    // The new lines go to the preview's labels before its animation restarts below.
    takeInputFieldText();
    FlipPanel();
    IntroName* name = themeObject ? themeObject->GetComponent<IntroName>() : nullptr;
    if (name) name->RestartAnimation();
    else engine::Debug::Log("EditTextController: the edited preview has no IntroName");
}

void EditTextController::clickedCancel()
{
    // Neither stored line changes, as the input fields are not read.
    FlipPanel();
}

void EditTextController::takeInputFieldText()
{
    IntroController* intro = IntroController::Instance;
    engine::InputField* first = FieldOf(inputField1);
    // Without the first field nothing is stored, not even a second line that could be read.
    if (!intro || !first) {
        engine::Debug::Log(intro ? "EditTextController: no input field on inputField1"
                                 : "EditTextController: no IntroController to keep the lines");
        return;
    }
    if (!IntroText::Instance) {
        engine::Debug::Log("EditTextController: no IntroText to tell the layout; the second line is not read");
    } else if (IntroText::Instance->text2active) {
        // The second line is replaced only when its field is found. With a one-line layout or a
        // missing field, text2 keeps its earlier value.
        if (engine::InputField* second = FieldOf(inputField2); !second) {
            engine::Debug::Log("EditTextController: no input field on inputField2");
        } else if (second->Text().empty()) {
            intro->text2 = kDefaultSecondLine;
            engine::Debug::Log("field 2 null");
        } else {
            intro->text2 = second->Text();
        }
    }
    // The limit applies to what is typed from now on; the text already there is kept whole.
    first->SetCharacterLimit(kIntroLineLimit);
    // An empty field stores the default line, so the intro's first line is not left blank.
    if (first->Text().empty()) {
        intro->text1 = kDefaultFirstLine;
        engine::Debug::Log("field 1 null");
    } else {
        intro->text1 = first->Text();
    }
    // The labels are looked up at BG/TextAround inside the preview. No preview, or one without BG,
    // ends the method quietly with the lines already stored.
    engine::GameObject* bg = themeObject ? themeObject->Find("BG") : nullptr;
    if (!bg) return;
    engine::GameObject* holder = bg->Find("TextAround");
    IntroText* labels = holder ? holder->GetComponent<IntroText>() : nullptr;
    // These labels belong to the edited preview; IntroText::Instance above served only to tell the
    // layout.
    if (labels) labels->WriteText();
    else engine::Debug::Log("EditTextController: no IntroText under BG/TextAround of " + themeObject->name);
}

void EditTextController::GoToEditScreen()
{
    LeaveIntroScene();
    // The unload has already been requested at this point, so the scene is left even without an
    // IntroController.
    if (IntroController::Instance) IntroController::Instance->OpenBottomUIPanel();
    else engine::Debug::Log("EditTextController: no IntroController to return to");
}

// Differs from GoToEditScreen only in the IntroController method it calls at the end.
void EditTextController::GoToEditWithoutChoosing()
{
    LeaveIntroScene();
    if (IntroController::Instance) IntroController::Instance->OpenBottomUIPanelWithoutIntro();
    else engine::Debug::Log("EditTextController: no IntroController to return to");
}

void EditTextController::Reflect()
{
    // FlipPanel is not registered; scene controls reach it through the open, ok and cancel
    // operations.
    engine::Registry::Define<EditTextController>("EditTextController")
        .Field("EditTextpanel", &EditTextController::EditTextpanel)
        .Field("inputField1", &EditTextController::inputField1)
        .Field("inputField2", &EditTextController::inputField2)
        .Field("text1", &EditTextController::text1)
        .Field("text2", &EditTextController::text2)
        .Field("themeObject", &EditTextController::themeObject)
        .Op("OpenEditTextPanel", &EditTextController::OpenEditTextPanel)
        .Op("clickedOk", &EditTextController::clickedOk)
        .Op("clickedCancel", &EditTextController::clickedCancel)
        .Op("takeInputFieldText", &EditTextController::takeInputFieldText)
        .Op("GoToEditScreen", &EditTextController::GoToEditScreen)
        .Op("GoToEditWithoutChoosing", &EditTextController::GoToEditWithoutChoosing);
}

} // namespace zorvane
