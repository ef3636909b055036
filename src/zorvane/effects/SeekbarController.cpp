/*
 * Shows or hides the speed and beat slider panels, each with a button picture that follows its
 * panel. Both operations go through Toggle and differ just in the references they pass. The two
 * panels are independent, so opening one leaves the other as it was.
 */
#include "zorvane/effects/SeekbarController.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {
namespace {

void Toggle(const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::Image>& button,
            const engine::SpritePtr& shown, const engine::SpritePtr& hidden)
{
    // Without a panel there is no state to flip, so the button keeps its picture too; a missing
    // button still lets the panel toggle.
    if (!panel) return;
    // Read before the flip, so below a true value means the panel has just been closed and takes
    // the hidden sprite.
    const bool wasActive = panel->ActiveSelf();
    panel->SetActive(!wasActive);
    if (button) button->sprite = wasActive ? hidden : shown;
}

} // namespace

void SeekbarController::OpenCloseSpeed()
{
    Toggle(speedSlider, speedBtnImage, activeSpeedSprite, notActiveSpeedSprite);
}

void SeekbarController::OpenCloseBeats()
{
    Toggle(beatsSlider, beatBtnImage, activeBeatsSprite, notActiveBeatsSprite);
}

void SeekbarController::Reflect()
{
    engine::Registry::Define<SeekbarController>("SeekbarController")
        .Field("speedSlider", &SeekbarController::speedSlider)
        .Field("beatsSlider", &SeekbarController::beatsSlider)
        .Field("speedBtnImage", &SeekbarController::speedBtnImage)
        .Field("beatBtnImage", &SeekbarController::beatBtnImage)
        .Field("activeSpeedSprite", &SeekbarController::activeSpeedSprite)
        .Field("notActiveSpeedSprite", &SeekbarController::notActiveSpeedSprite)
        .Field("activeBeatsSprite", &SeekbarController::activeBeatsSprite)
        .Field("notActiveBeatsSprite", &SeekbarController::notActiveBeatsSprite)
        .Op("OpenCloseSpeed", &SeekbarController::OpenCloseSpeed)
        .Op("OpenCloseBeats", &SeekbarController::OpenCloseBeats);
}

} // namespace zorvane
