#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// Limits or clears the input field on its own object.
class InputFieldTextLimit : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> _inputField; // taken when it first runs

    void Start() override;
    void SetInputFieldLimit();
    void ClearInputField();

    static void Reflect();
};

} // namespace zorvane
