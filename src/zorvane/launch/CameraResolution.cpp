/*
 * Computes a centred 9:16 viewport and applies it once, at Start, so later screen changes are not
 * followed.
 */
#include "zorvane/launch/CameraResolution.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/launch/ScreenSize.hpp"

namespace zorvane {

engine::Rect NineBySixteenViewport(engine::Vec2 screen)
{
    constexpr float kTargetAspect = 0.5625f;
    // A 1080 x 2400 screen gives 0.45 / 0.5625 = 0.8: full width, height 0.8, and a 0.1 band above
    // and below.
    const float scaleHeight = screen.x / screen.y / kTargetAspect;
    if (scaleHeight < 1.0f) return {0.0f, (1.0f - scaleHeight) / 2.0f, 1.0f, scaleHeight};
    const float scaleWidth = 1.0f / scaleHeight;
    return {(1.0f - scaleWidth) / 2.0f, 0.0f, scaleWidth, 1.0f};
}

void CameraResolution::Start()
{
    if (auto* camera = GetComponent<engine::Camera>()) camera->rect = NineBySixteenViewport(ScreenSize());
}

void CameraResolution::Reflect()
{
    engine::Registry::Define<CameraResolution>("CameraResolution");
}

} // namespace zorvane
