#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Widgets.hpp"

#include <string>

namespace zorvane {

// The caption edit button and its dialogs: the edit dialog when the caption target has a
// caption label, the no-caption dialog otherwise. Confirmed text goes to
// ParticlesThemeController::particleText and onto the caption target's label.
class ParticleTextController : public engine::Behaviour {
public:
    static ParticleTextController* Instance;

    engine::Ref<engine::GameObject> noEditTextPanel;
    engine::Ref<engine::GameObject> editTextPanel;
    engine::Ref<engine::InputField> inputField;
    bool textActive = false;                           // the caption target has a caption label
    std::string _FontAsset = "Sans";                   // the font ReapplyTextAsset puts back
    engine::Ref<engine::GameObject> tempSelectedTheme; // where caption edits go; none after closing all

    ~ParticleTextController() override;
    void Awake() override { Instance = this; }

    void EditButtonClick();
    void OpenEditTextDialog();
    void OpenNoEditTextDialog();
    void clickedOk();
    void clickedCancel();
    void NoEditclickedCancel();
    void takeInputFieldText();
    void ReapplyTextAsset(engine::GameObject* label);

    static void Reflect();
};

} // namespace zorvane
