/*
 * Runs the caption dialogs. The edit button picks a dialog by textActive, which ParticleText sets
 * when a theme opens. Confirming stores the text in ParticlesThemeController and then has the
 * selected theme's ParticleText write it to the label. ParticlesThemeController sets that target,
 * so a theme must have been opened before a caption can reach a label.
 */
#include "zorvane/particles/ParticleTextController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"

namespace zorvane {
namespace {

constexpr const char* kDefaultCaption = "Enter Text";

// An unassigned panel reference is skipped silently.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (object) object->SetActive(active);
}

} // namespace

ParticleTextController* ParticleTextController::Instance = nullptr;

ParticleTextController::~ParticleTextController()
{
    if (Instance == this) Instance = nullptr;
}

void ParticleTextController::EditButtonClick()
{
    engine::Debug::Log(std::string("ParticleText Active ") + (textActive ? "True" : "False"));
    if (textActive) OpenEditTextDialog();
    else OpenNoEditTextDialog();
}

void ParticleTextController::OpenEditTextDialog()
{
    SetActive(editTextPanel, true);
}

void ParticleTextController::OpenNoEditTextDialog()
{
    SetActive(noEditTextPanel, true);
}

void ParticleTextController::clickedOk()
{
    // The text is taken first; the panel then closes even if there was no ParticlesThemeController
    // to keep it.
    takeInputFieldText();
    SetActive(editTextPanel, false);
}

void ParticleTextController::clickedCancel()
{
    // Nothing is read from the input field, so the stored caption and the label stay as they were.
    SetActive(editTextPanel, false);
}

void ParticleTextController::NoEditclickedCancel()
{
    SetActive(noEditTextPanel, false);
}

void ParticleTextController::takeInputFieldText()
{
    ParticlesThemeController* themes = ParticlesThemeController::Instance;
    if (!themes) {
        engine::Debug::Log("ParticleTextController: no ParticlesThemeController to keep the caption");
        return;
    }
    // A missing input field counts as empty input, so the default caption is stored in that case
    // too.
    const std::string typed = inputField ? inputField->Text() : std::string();
    if (typed.empty()) {
        themes->particleText = kDefaultCaption;
        engine::Debug::Log("field 1 null");
    } else {
        themes->particleText = typed;
    }
    engine::GameObject* theme = tempSelectedTheme.Get();
    // With no theme selected the caption is still kept, but no label is written.
    if (!theme) return;
    // WriteText reads the caption back from ParticlesThemeController, so it must be stored before
    // this call.
    if (ParticleText* text = theme->GetComponent<ParticleText>()) text->WriteText();
    engine::Debug::Log(theme->name);
}

void ParticleTextController::ReapplyTextAsset(engine::GameObject* label)
{
    // A null label, or one without a RichText, is left alone.
    if (engine::RichText* text = label ? label->GetComponent<engine::RichText>() : nullptr) text->font = _FontAsset;
}

void ParticleTextController::Reflect()
{
    using PTC = ParticleTextController;
    engine::Registry::Define<PTC>("ParticleTextController")
        .Field("noEditTextPanel", &PTC::noEditTextPanel)
        .Field("editTextPanel", &PTC::editTextPanel)
        .Field("inputField", &PTC::inputField)
        .Field("textActive", &PTC::textActive)
        .Field("_FontAsset", &PTC::_FontAsset)
        .Field("tempSelectedTheme", &PTC::tempSelectedTheme)
        .Op("EditButtonClick", &PTC::EditButtonClick)
        .Op("OpenEditTextDialog", &PTC::OpenEditTextDialog)
        .Op("OpenNoEditTextDialog", &PTC::OpenNoEditTextDialog)
        .Op("clickedOk", &PTC::clickedOk)
        .Op("clickedCancel", &PTC::clickedCancel)
        .Op("NoEditclickedCancel", &PTC::NoEditclickedCancel)
        .Op("takeInputFieldText", &PTC::takeInputFieldText)
        .Op("ReapplyTextAsset", &PTC::ReapplyTextAsset);
}

} // namespace zorvane
