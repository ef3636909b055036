#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace zorvane {

// The Android back key: the exit dialog on the edit screen, the way back from the intro scene.
class BackButtonHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> exitDialogpanel;

    void LateUpdate() override;

    void DialogOpen();
    void DialogClose();
    void BackButtonPressed();
    void OpenMainActivity();

    static void Reflect();

private:
    engine::Routine OpenDialogAfterDelay();
    engine::Routine ReturnToEditAfterDelay();
};

} // namespace zorvane
