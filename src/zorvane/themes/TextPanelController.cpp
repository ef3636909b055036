/*
 * Toggles a small text panel and, on request, limits its input field and refreshes the preview
 * labels. The refresh goes through IntroText::Instance, which reads the lines from
 * IntroController.
 */
#include "zorvane/themes/TextPanelController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/themes/IntroText.hpp"

namespace zorvane {

TextPanelController* TextPanelController::Instance = nullptr;

TextPanelController::~TextPanelController()
{
    if (Instance == this) Instance = nullptr;
}

void TextPanelController::Awake()
{
    Instance = this;
}

void TextPanelController::OpenPanel()
{
    // Acts as a toggle despite its name: a second call closes the panel again.
    Owner().SetActive(!Owner().ActiveSelf());
}

void TextPanelController::takeInputFieldText()
{
    // The reference is to the object, so the InputField component is looked up on each call; an
    // unset object and a missing component end the same way.
    engine::InputField* field = inputField ? inputField->GetComponent<engine::InputField>() : nullptr;
    if (!field) {
        engine::Debug::Log("TextPanelController: no input field");
        return;
    }
    engine::Debug::Log("TExtInput" + field->Text());
    field->SetCharacterLimit(kIntroLineLimit);
    // The field's text is only logged above. The labels receive the lines already stored in
    // IntroController.
    if (IntroText::Instance) IntroText::Instance->WriteText();
}

void TextPanelController::Reflect()
{
    engine::Registry::Define<TextPanelController>("TextPanelController")
        .Field("inputField", &TextPanelController::inputField)
        .Op("OpenPanel", &TextPanelController::OpenPanel)
        .Op("takeInputFieldText", &TextPanelController::takeInputFieldText)
        .Op("clickedOk", &TextPanelController::clickedOk)
        .Op("clickedCancel", &TextPanelController::clickedCancel);
}

} // namespace zorvane
