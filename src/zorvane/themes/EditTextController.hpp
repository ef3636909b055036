#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

namespace zorvane {

// The intro text dialog of the intro scene, and the two ways out of that scene.
class EditTextController : public engine::Behaviour {
public:
    static EditTextController* Instance;

    engine::Ref<engine::GameObject> EditTextpanel;
    engine::Ref<engine::GameObject> inputField1;
    engine::Ref<engine::GameObject> inputField2;
    engine::Ref<engine::GameObject> text1; // the first-line row, moved by IntroText
    engine::Ref<engine::GameObject> text2; // the second-line row, shown or hidden by IntroText
    engine::Ref<engine::GameObject> themeObject;

    ~EditTextController() override;
    void Awake() override;

    void OpenEditTextPanel(engine::GameObject* preview);
    void clickedOk();
    void clickedCancel();
    void takeInputFieldText();
    void GoToEditScreen();
    void GoToEditWithoutChoosing();

    static void Reflect();

private:
    void FlipPanel();
};

} // namespace zorvane
