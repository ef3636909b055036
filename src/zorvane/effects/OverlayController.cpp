/*
 * Cycles an overlay and its button through three matching pairs of sprites. Start must run before
 * the first ChangeOverlay for the pictures to change, since it fetches the image components that
 * ChangeOverlay writes to. The index names the pair to show next, not the one on screen.
 */
#include "zorvane/effects/OverlayController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

void OverlayController::Start()
{
    if (overlayImage) overlayImage1.Reset(overlayImage->GetComponent<engine::Image>());
    if (overlayButton) overlayBtnImage.Reset(overlayButton->GetComponent<engine::Image>());
}

void OverlayController::ChangeOverlay()
{
    engine::Debug::Log("YES");
    struct Step {
        const engine::SpritePtr* overlay;
        const engine::SpritePtr* button;
        const char* log;
    };
    const Step steps[] = {
        {&overlay1, &overlayBtn1, "11111"}, {&overlay2, &overlayBtn2, "222222"}, {&overlay3, &overlayBtn3, "333333"}};
    // Keeps the table lookup below in range; the step itself only ever stores 0, 1 or 2.
    if (overlaytype < 0 || overlaytype > 2) return;
    const Step& step = steps[overlaytype];
    if (overlayImage1) overlayImage1->sprite = *step.overlay;
    if (overlayBtnImage) overlayBtnImage->sprite = *step.button;
    // Advances after the sprites are set: the first press shows pair 1 and stores 1, the third
    // shows pair 3 and wraps (2 + 1) % 3 to 0.
    overlaytype = (overlaytype + 1) % 3;
    engine::Debug::Log(step.log);
}

void OverlayController::Reflect()
{
    engine::Registry::Define<OverlayController>("OverlayController")
        .Field("overlayImage", &OverlayController::overlayImage)
        .Field("overlayButton", &OverlayController::overlayButton)
        .Field("overlay1", &OverlayController::overlay1)
        .Field("overlay2", &OverlayController::overlay2)
        .Field("overlay3", &OverlayController::overlay3)
        .Field("overlayBtn1", &OverlayController::overlayBtn1)
        .Field("overlayBtn2", &OverlayController::overlayBtn2)
        .Field("overlayBtn3", &OverlayController::overlayBtn3)
        .Op("ChangeOverlay", &OverlayController::ChangeOverlay);
}

} // namespace zorvane
