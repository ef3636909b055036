/*
 * Finds a theme's caption label and writes the stored caption into it. FindTextComponent has to
 * run before WriteText, because it fills the text reference; it also tells ParticleTextController,
 * through textActive, whether there is a label to edit. Opening a theme calls the first,
 * confirming the caption dialog the second.
 */
#include "zorvane/particles/ParticleText.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/particles/ParticleTextController.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"

namespace zorvane {

ParticleText* ParticleText::Instance = nullptr;

ParticleText::~ParticleText()
{
    // A newer object may have taken Instance over, so it is cleared only if it still points here.
    if (Instance == this) Instance = nullptr;
}

void ParticleText::FindTextComponent()
{
    engine::GameObject* child = Owner().Find("Text");
    engine::Debug::Log("name " + Owner().name);
    ParticleTextController* controller = ParticleTextController::Instance;
    if (child) {
        if (controller) controller->textActive = true;
        engine::Debug::Log("Find Text True");
        text.Reset(child->GetComponent<engine::RichText>());
        return;
    }
    engine::Debug::Log("BAhar");
    if (controller) controller->textActive = false;
}

void ParticleText::WriteText()
{
    if (!text) return;
    const ParticlesThemeController* themes = ParticlesThemeController::Instance;
    // Until a caption is confirmed there is none to show, and the label is emptied.
    text->text = themes && themes->particleText ? *themes->particleText : std::string();
    engine::Debug::Log("mil gaya " + text->text);
}

void ParticleText::Reflect()
{
    engine::Registry::Define<ParticleText>("ParticleText")
        .Field("text", &ParticleText::text)
        .Op("FindTextComponent", &ParticleText::FindTextComponent)
        .Op("WriteText", &ParticleText::WriteText);
}

} // namespace zorvane
