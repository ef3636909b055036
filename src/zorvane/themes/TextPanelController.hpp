#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

namespace zorvane {

// A small text panel with one input; its reading rewrites the preview labels from the stored lines.
class TextPanelController : public engine::Behaviour {
public:
    static TextPanelController* Instance;

    engine::Ref<engine::GameObject> inputField;

    ~TextPanelController() override;
    void Awake() override;

    void OpenPanel();
    void takeInputFieldText();
    void clickedOk() {}
    void clickedCancel() {}

    static void Reflect();
};

} // namespace zorvane
