#include "zorvane/themes/InputFieldTextLimit.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/themes/IntroText.hpp"

namespace zorvane {

void InputFieldTextLimit::Start()
{
    _inputField.Reset(GetComponent<engine::InputField>());
}

void InputFieldTextLimit::SetInputFieldLimit()
{
    // A control may ask before the field's object has first run (a dialog that opens in the same click).
    if (!_inputField) _inputField.Reset(GetComponent<engine::InputField>());
    if (_inputField) _inputField->SetCharacterLimit(kIntroLineLimit);
    else engine::Debug::Log("InputFieldTextLimit: no input field on " + Owner().name);
}

void InputFieldTextLimit::ClearInputField()
{
    if (_inputField) {
        _inputField->SetText("");
        // What shows the field's text follows its change event.
        _inputField->onValueChanged.Invoke(_inputField->Text());
    } else engine::Debug::Log("InputFieldTextLimit: no input field on " + Owner().name);
}

void InputFieldTextLimit::Reflect()
{
    engine::Registry::Define<InputFieldTextLimit>("InputFieldTextLimit")
        .Op("SetInputFieldLimit", &InputFieldTextLimit::SetInputFieldLimit)
        .Op("ClearInputField", &InputFieldTextLimit::ClearInputField);
}

} // namespace zorvane
